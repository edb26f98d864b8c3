// A child process with little memory to spare. A program that reads a huge file whole fails
// there at once, where in the test process it would only be slow and heavy.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace cardoro::testing {

// Why this build cannot cap a process's address space, or "" when it can: under AddressSanitizer
// a program reserves terabytes of address space before it starts.
std::string why_address_space_cannot_be_capped();

// Runs `body` in a forked child whose address space is capped at `bytes` where this build allows
// it, and returns what `body` returned there. A Stop comes back as its message, any other
// exception as "exception: " and what it says, a child that died otherwise as "(no result)".
std::string run_in_capped_child(std::size_t bytes, const std::function<std::string()>& body);

}  // namespace cardoro::testing
