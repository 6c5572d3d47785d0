#ifndef KV_TESTS_PYTHONREFERENCE_H
#define KV_TESTS_PYTHONREFERENCE_H

// Values that KorvaneNet must agree with, computed by python3 (netref.py
// beside this file) with its own integers, hashlib and a SHA-0 of its own,
// so that a rule built wrong in the library and in the test kit alike
// cannot pass. Call it while the test has no threads running: it starts a
// process.

#include "NetTestKit.h"

#include <string>
#include <vector>

namespace kit {

/// Runs netref.py with `args` and returns its one line of answer; empty,
/// with the reason on standard error, when the script fails.
std::string pythonReference(const std::vector<std::string>& args);

/// Bytes as hexadecimal digits without separators ("0aff01"), and back.
std::string hexDigits(const Bytes& data);
Bytes fromHexDigits(const std::string& digits);

} // namespace kit

#endif
