/*
 * Builds the stored file name, line and message, turning a null file or message into an empty
 * string.
 */
#include "Debug/hsExceptions.h"

hsException::hsException(const char* file, unsigned long line, const std::string& message)
    : fFile(file ? file : ""), fLine(line), fMessage(message)
{
}

hsException::hsException(const char* file, unsigned long line, const char* message)
    : hsException(file, line, std::string(message ? message : ""))
{
}
