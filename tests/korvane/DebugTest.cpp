/*
 * Drives plDebug through one run, from a message sent before InitFile to Shutdown, and checks both
 * the text of the log file and the lines handed to the capture sink.
 */
#include "Debug/plDebug.h"
#include "TempDir.h"
#include "Util/plString.h"

#include <gtest/gtest.h>
#include <vector>

TEST(plDebug, LogsOneLinePerCallAndCapturesEveryMessage)
{
    std::vector<std::string> captured;
    plDebug::SetCaptureSink([&](int, const std::string& line) { captured.push_back(line); });
    plDebug::Error("before init %d", 1); // safe, and not written anywhere
    TempDir dir;
    std::string log = dir.file("Tool.log");
    plDebug::InitFile(4, plString(log));
    plDebug::Error("bad %s", "page");
    plDebug::Warning("twice\n");
    plDebug::Debug("value %u", 7u);
    plDebug::Shutdown();
    plDebug::SetCaptureSink(nullptr);
    EXPECT_EQ(TempDir::read(log), "ERROR: bad page\nWARNING: twice\nvalue 7\n");
    // Four, not three as in the file: the sink also gets the message sent before InitFile.
    ASSERT_EQ(captured.size(), 4u);
    EXPECT_EQ(captured[0], "before init 1");
}
