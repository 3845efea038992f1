/*
 * Lets hiredis run its asynchronous connection on an Asio loop: Attach installs static hooks that
 * hiredis calls with the adapter as their data pointer. Each Add hook sets a wanting flag and arms
 * a one-shot wait on the socket; when the wait fires, the adapter hands the readiness to hiredis
 * and arms again while the flag still holds. keepAlive_ keeps the adapter alive until Cleanup, and
 * every pending wait holds its own shared pointer, so the object outlives Cleanup until those
 * waits finish.
 */
#include "redis_asio.h"

void RedisAsioAdapter::Attach(asio::io_context &loop, redisAsyncContext *context)
{
    // Made shared before any hook runs, because armRead and armWrite call shared_from_this.
    auto adapter = std::make_shared<RedisAsioAdapter>(loop, context);
    adapter->keepAlive_ = adapter;
    context->ev.data = adapter.get();
    context->ev.addRead = AddRead;
    context->ev.delRead = DelRead;
    context->ev.addWrite = AddWrite;
    context->ev.delWrite = DelWrite;
    context->ev.cleanup = Cleanup;
}

RedisAsioAdapter::RedisAsioAdapter(asio::io_context &loop, redisAsyncContext *context)
    : context_(context), socket_(loop, context->c.fd)
{
}

void RedisAsioAdapter::AddRead(void *self)
{
    auto *a = static_cast<RedisAsioAdapter *>(self);
    a->reading_ = true;
    a->armRead();
}

void RedisAsioAdapter::DelRead(void *self)
{
    static_cast<RedisAsioAdapter *>(self)->reading_ = false;
}

void RedisAsioAdapter::AddWrite(void *self)
{
    auto *a = static_cast<RedisAsioAdapter *>(self);
    a->writing_ = true;
    a->armWrite();
}

void RedisAsioAdapter::DelWrite(void *self)
{
    static_cast<RedisAsioAdapter *>(self)->writing_ = false;
}

// hiredis frees the context after this and closes the socket itself.
void RedisAsioAdapter::Cleanup(void *self)
{
    auto *a = static_cast<RedisAsioAdapter *>(self);
    a->gone_ = true;
    a->reading_ = a->writing_ = false;
    asio::error_code ignored;
    a->socket_.cancel(ignored);
    // Gives the descriptor up without closing it; hiredis closes its own socket, and a close here
    // would leave it closing a number that may already be reused.
    a->socket_.release();
    a->keepAlive_.reset(); // pending waits still hold it
}

void RedisAsioAdapter::armRead()
{
    // The armed flag allows only one wait of each kind at a time, so repeated AddRead calls from
    // hiredis do not stack waits.
    if (readArmed_ || gone_)
        return;
    readArmed_ = true;
    socket_.async_wait(asio::posix::stream_descriptor::wait_read, [self = shared_from_this()](const asio::error_code &ec) {
        self->readArmed_ = false;
        if (ec || self->gone_ || !self->reading_)
            return;
        redisAsyncHandleRead(self->context_); // may end in Cleanup
        // gone_ is tested again because the hiredis call just made can run Cleanup; re-arming then
        // would wait on a released descriptor.
        if (!self->gone_ && self->reading_)
            self->armRead();
    });
}

void RedisAsioAdapter::armWrite()
{
    if (writeArmed_ || gone_)
        return;
    writeArmed_ = true;
    socket_.async_wait(asio::posix::stream_descriptor::wait_write, [self = shared_from_this()](const asio::error_code &ec) {
        self->writeArmed_ = false;
        if (ec || self->gone_ || !self->writing_)
            return;
        redisAsyncHandleWrite(self->context_);
        if (!self->gone_ && self->writing_)
            self->armWrite();
    });
}
