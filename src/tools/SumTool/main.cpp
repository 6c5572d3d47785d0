#include "SumTool.h"

#include "Stream/hsSafeFileWriter.h"

int main(int argc, char* argv[])
{
    // A run stopped by a signal takes its temporary files with it.
    hsSafeFileWriter::RemoveOnStopSignals();
    SumTool tool(stdout, stderr, stdin);
    return tool.run(argc, argv);
}
