/*
 * Pins the text that GetNetErrorString() gives for each code from 0 to 47, and its answers for
 * codes on either side of that range.
 */
#include "pnNetError.h"

#include <gtest/gtest.h>

#include <climits>

TEST(GetNetErrorString, GivesTheTextOfEveryCode)
{
    // The position in the array is the code, so the order matters: "Connect Failed" stands at
    // index 5 and "Server Busy" at 47.
    const char* const texts[] = { "Success", "Internal Error", "Timeout", "Bad Server Data",
        "Age Not Found", "Connect Failed", "Disconnected", "File Not Found", "Old Build ID",
        "Remote Shutdown", "ODBC Timeout", "Account Already Exists", "Player Already Exists",
        "Account Not Found", "Player Not Found", "Invalid Parameter", "Name Lookup Failed",
        "Logged In Elsewhere", "Vault Node Not Found", "Max Players On Account",
        "Authentication Failed", "State Object Not Found", "Login Denied", "Circular Reference",
        "Account Not Activated", "Key Already Used", "Key Not Found", "Activation Code Not Found",
        "Player Name Invalid", "Not Supported", "Service Forbidden", "Auth Token Too Old",
        "Must Use GameTap Client", "Too Many Failed Logins", "GameTap Connection Failed",
        "GameTap: Too Many Auth Options", "GameTap: Missing Parameter", "GameTap: Server Error",
        "Account Banned", "Kicked By CCR", "Wrong Score Type", "Score: Not Enough Points",
        "Score Already Exists", "No Score Data Found", "Invite: No Matching Player",
        "Invite: Too Many Hoods", "Need To Pay", "Server Busy" };
    // Keeps the array and the loop bound in step; with a text missing the loop would read past the
    // end.
    static_assert(sizeof(texts) / sizeof(texts[0]) == 48, "48 texts");
    for (int code = 0; code < 48; ++code)
        EXPECT_STREQ(GetNetErrorString(code), texts[code]) << code;

    // Ties the enum names to their numbers, which the loop does not do.
    EXPECT_STREQ(GetNetErrorString(kNetErrConnectFailed), "Connect Failed");
    EXPECT_STREQ(GetNetErrorString(kNetErrServerBusy), "Server Busy");
    EXPECT_STREQ(GetNetErrorString(-1), "Pending");
    EXPECT_STREQ(GetNetErrorString(INT_MIN), "Pending");
    // 48 is the first code past the table, where a bound that is off by one would show.
    EXPECT_STREQ(GetNetErrorString(48), "Invalid error code");
    EXPECT_STREQ(GetNetErrorString(INT_MAX), "Invalid error code");
}
