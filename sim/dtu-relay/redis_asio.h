#pragma once
// Drives a hiredis asynchronous context from an Asio event loop: hiredis says when
// it wants to read or write, the loop says when the socket is ready. Nothing
// blocks. hiredis owns the socket; the adapter only waits on it.
#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <hiredis/async.h>
#include <memory>

class RedisAsioAdapter : public std::enable_shared_from_this<RedisAsioAdapter> {
public:
    // Attaches to context; the adapter lives until hiredis cleans the context up.
    static void Attach(asio::io_context &loop, redisAsyncContext *context);

    RedisAsioAdapter(asio::io_context &loop, redisAsyncContext *context);

private:
    static void AddRead(void *self);
    static void DelRead(void *self);
    static void AddWrite(void *self);
    static void DelWrite(void *self);
    static void Cleanup(void *self);
    void armRead();
    void armWrite();

    redisAsyncContext *context_;
    asio::posix::stream_descriptor socket_;
    std::shared_ptr<RedisAsioAdapter> keepAlive_; // until Cleanup
    bool reading_ = false;
    bool writing_ = false;
    bool readArmed_ = false;
    bool writeArmed_ = false;
    bool gone_ = false;
};
