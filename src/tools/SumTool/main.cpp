#include "SumTool.h"

int main(int argc, char* argv[])
{
    SumTool tool(stdout, stderr, stdin);
    return tool.run(argc, argv);
}
