#ifndef KORVANE_HSEXCEPTIONS_H
#define KORVANE_HSEXCEPTIONS_H

#include <exception>
#include <string>

/// Base of every failure Korvane reports. Carries the source file and line
/// where it was raised, so tools can print "file:line: message".
class hsException : public std::exception {
public:
    hsException(const char* file, unsigned long line, const std::string& message);
    hsException(const char* file, unsigned long line, const char* message);

    const char* what() const noexcept override { return fMessage.c_str(); }
    const char* File() const noexcept { return fFile.c_str(); }
    unsigned long Line() const noexcept { return fLine; }

private:
    std::string fFile;
    unsigned long fLine;
    std::string fMessage;
};

/// A caller passed a value the operation cannot take (bad index, bad size...).
class hsBadParamException : public hsException {
public:
    using hsException::hsException;
};

/// A read ran past the end of the data.
class hsEOFException : public hsException {
public:
    using hsException::hsException;
};

/// A file or stream could not be read or written.
class hsFileException : public hsException {
public:
    using hsException::hsException;
};

#endif
