// The viewer's line of a stored message: its time of day, then the kind's Name in parentheses,
// the kind's Text and the message's own text after a colon, each only when there is one. The
// texts include characters received from outside (NMEA sentences), so the line is cut at the
// buffer rather than written past it.
#pragma once

#include "src/framework/MessageServer.h"

#include <cstddef>

// Writes the line into buffer (always terminated when size > 0); returns its length.
std::size_t FormatMessageLine(const TMessageServer::TMessage& message, char* buffer, std::size_t size);
// Whether the line would hold only the time (shown as "<unnamed>").
bool MessageLineIsOnlyTime(const TMessageServer::TMessage& message);

constexpr std::size_t kMessageLineSize = 1024;
