#pragma once
// Writing to a file descriptor in full.
#include <QByteArray>

// Writes every byte to fd, going on after a signal interrupts; false when fd
// reports an error (EAGAIN on a non-blocking one included) or takes nothing.
bool WriteAll(int fd, const QByteArray &bytes);
