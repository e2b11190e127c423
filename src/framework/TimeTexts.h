// The texts of estimated times of arrival and of times to go shown in the route table, the
// start-voyage dialog, the route monitoring window and the logbook, with the reserved time
// values: 0xFFFFFFFF "passed", 0xEFFFFFFF "skipped", any other from 0xDFFFFFFF "reachless".
#pragma once

class TTime;

// Both need a buffer of at least kTimeTextSize bytes and return the text's length (0, nothing
// written, for a smaller buffer or when the locale cannot write the date).
constexpr int kTimeTextSize = 32;

// The local short date, two blanks and "HH:mm": "17/12/2026  10:05".
int FormatEtaText(const TTime& time, char* buffer, int size);
// The two largest units, each right-aligned in two places: "25d 11h", " 1h  2m", " 0m 59s".
int FormatTimeSpanText(const unsigned long& seconds, char* buffer, int size);
