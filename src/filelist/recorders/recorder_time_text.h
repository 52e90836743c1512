#pragma once
// Texts of a recorder start time (seconds since 1970) in local time.
#include <cstdint>
#include <string>

// "%d %d %d %d %d %d": year, month (1 to 12), day, hour, minute, second.
std::string FormatTimeFields(std::int64_t time);
// "%04d/%02d/%02d %02d:%02d:%02d".
std::string FormatTimeText(std::int64_t time);
