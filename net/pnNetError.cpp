/*
 * Turns a network result code into a constant text, using the code as an index into a table once
 * it is known to be in range.
 */
#include "pnNetError.h"

namespace {

// The order must follow the enum in the header, since position is the only link: code 4 gives "Age
// Not Found". A code added there without a text here would leave a null pointer at the table's
// end.
const char* const kErrorTexts[kNumNetErrors] = {
    "Success",
    "Internal Error",
    "Timeout",
    "Bad Server Data",
    "Age Not Found",
    "Connect Failed",
    "Disconnected",
    "File Not Found",
    "Old Build ID",
    "Remote Shutdown",
    "ODBC Timeout",
    "Account Already Exists",
    "Player Already Exists",
    "Account Not Found",
    "Player Not Found",
    "Invalid Parameter",
    "Name Lookup Failed",
    "Logged In Elsewhere",
    "Vault Node Not Found",
    "Max Players On Account",
    "Authentication Failed",
    "State Object Not Found",
    "Login Denied",
    "Circular Reference",
    "Account Not Activated",
    "Key Already Used",
    "Key Not Found",
    "Activation Code Not Found",
    "Player Name Invalid",
    "Not Supported",
    "Service Forbidden",
    "Auth Token Too Old",
    "Must Use GameTap Client",
    "Too Many Failed Logins",
    "GameTap Connection Failed",
    "GameTap: Too Many Auth Options",
    "GameTap: Missing Parameter",
    "GameTap: Server Error",
    "Account Banned",
    "Kicked By CCR",
    "Wrong Score Type",
    "Score: Not Enough Points",
    "Score Already Exists",
    "No Score Data Found",
    "Invite: No Matching Player",
    "Invite: Too Many Hoods",
    "Need To Pay",
    "Server Busy",
};

} // namespace

const char* GetNetErrorString(int code)
{
    // Must precede the lookup, as a negative code would index before the table. Code 47 is the
    // last with its own text; 48 is already invalid.
    if (code < 0)
        return "Pending";
    if (code >= kNumNetErrors)
        return "Invalid error code";
    return kErrorTexts[code];
}
