#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Shared by the libFuzzer targets and by the replay of their seed corpus in the ordinary test run.
// Each takes arbitrary bytes and returns what broke, or an empty text when every property held.
namespace qk::fuzz {

// First line: a Content-Type header value; the rest: a reply body.
std::string CheckReplyDecoding(const std::uint8_t* data, std::size_t size);
// The bytes as UTF-8 reply text, split into records, fields and numbers.
std::string CheckReplySplitting(const std::uint8_t* data, std::size_t size);
// The bytes as UTF-16 code units (little-endian pairs), percent-encoded.
std::string CheckUrlEncoding(const std::uint8_t* data, std::size_t size);

} // namespace qk::fuzz
