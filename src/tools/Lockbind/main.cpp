// Lockbind encrypts game data files with one of Korvane's encryption kinds,
// or decrypts them whatever kind they use, in place or into new files.
//
// Every result is first written to a temporary file beside its target and
// renamed over it only when the whole write succeeded, so a failure never
// destroys the input. The key is never printed.

#include "Debug/hsExceptions.h"
#include "Stream/hsFileStream.h"
#include "Stream/plEncryptedStream.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
enum Action { kDecrypt = 1, kXtea = 2, kAes = 3, kDroid = 4 };

void printUsage()
{
    fputs("Usage:  Lockbind action [options] Filename [...]\n\n", stdout);
    fputs("Actions:  decrypt Decrypt the source file(s)\n"
          "          xtea    Encrypt with xTea (Uru) encryption\n"
          "          aes     Encrypt with AES (Myst V) encryption\n"
          "          droid   Encrypt with NTD (Uru Live) encryption\n\n",
        stdout);
    fputs("Note: Decryption method is automatically determined.\n\n", stdout);
    fputs("Options:  -noreplace  Store output in a different file instead of replacing\n"
          "                      the original.\n"
          "          -key        Specify the Key to use for decryption, instead of the\n"
          "                      default.  For droid encryption, this must always be\n"
          "                      present.  This should be entered as 32 hex digits, in\n"
          "                      network (big-endian) byte order.\n"
          "                      NOTE:  This option is not available for AES encryption.\n"
          "          -verbose    Give more output chatter.\n"
          "          -quiet      Give less output chatter.\n"
          "          -help       Displays this help screen\n\n",
        stdout);
}

void printKeyLengthError()
{
    fputs("Error:  key must be exactly 32 Hex characters, in network byte order.\n"
          "Example:  The key { 0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210 } is given as\n"
          "          Lockbind droid -key 0123456789ABCDEFFEDCBA9876543210 file.dat\n",
        stderr);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Reads 32 hexadecimal digits as four words, each group of 8 digits one
/// word with its first digit most significant. False on a non-hex digit.
bool parseKeyWords(const char* text, uint32_t key[4])
{
    for (int word = 0; word < 4; ++word) {
        uint32_t value = 0;
        for (int i = 0; i < 8; ++i) {
            int digit = hexDigit(text[word * 8 + i]);
            if (digit < 0)
                return false;
            value = (value << 4) | uint32_t(digit);
        }
        key[word] = value;
    }
    return true;
}

std::string errnoText(int error, const char* fallback)
{
    return error ? strerror(error) : fallback;
}

/// The first of "<path>.out", "<path>.out1", "<path>.out2", ... that names
/// nothing at all. A name that exists but cannot be read is taken, not free.
/// False (with errno's text in `error`) when names cannot be tested.
bool freeOutputName(const std::string& path, std::string& name, std::string& error)
{
    for (long n = 0; n < 1000000; ++n) {
        name = n == 0 ? path + ".out" : path + ".out" + std::to_string(n);
        struct stat info;
        if (lstat(hsFileStream::NativePath(name).c_str(), &info) == 0)
            continue;
        if (errno == ENOENT)
            return true;
        error = errnoText(errno, "cannot test the name");
        return false;
    }
    error = "no free output name";
    return false;
}

/// Writes a result to `target` through a temporary file beside it: `writer`
/// fills the temporary file (and throws or returns false on failure); the
/// file is renamed over the target only after it was completely written.
/// When replacing, the target keeps its permission bits. False with the
/// reason in `error` when anything fails; the target is then untouched.
bool writeThroughTemporary(const std::string& outputName, bool replacing,
    const std::function<bool(const std::string&)>& writer, std::string& error)
{
    std::string target = hsFileStream::NativePath(outputName);
    mode_t mode;
    if (replacing) {
        // Replace the file a link points to, not the link itself.
        char* resolved = realpath(target.c_str(), nullptr);
        if (!resolved) {
            error = errnoText(errno, "cannot resolve the path");
            return false;
        }
        target = resolved;
        free(resolved);
        struct stat info;
        if (stat(target.c_str(), &info) != 0 || access(target.c_str(), W_OK) != 0) {
            error = errnoText(errno, "cannot be written");
            return false;
        }
        mode = info.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    std::vector<char> temp(target.begin(), target.end());
    const char suffix[] = ".lockbind-XXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof(suffix));
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = errnoText(errno, "cannot create a temporary file");
        return false;
    }
    close(fd);
    std::string tempPath(temp.data());

    bool written = false;
    try {
        written = writer(tempPath);
        if (!written)
            error = "cannot open the output file for writing";
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown error";
    }
    if (written && chmod(tempPath.c_str(), mode) != 0) {
        error = errnoText(errno, "cannot set the file's permissions");
        written = false;
    }
    if (written && rename(tempPath.c_str(), target.c_str()) != 0) {
        error = errnoText(errno, "cannot rename the temporary file");
        written = false;
    }
    if (!written)
        unlink(tempPath.c_str());
    return written;
}

struct Options {
    Action action = kDecrypt;
    bool replace = true;
    int verbosity = 0;
    uint32_t key[4] = {};
    bool keyGiven = false;
    std::vector<std::string> files;
};

/// What became of one file.
enum class Outcome { Written, Skipped, Failed, StopRun };

/// Reads the rest of `in` into `content` (`size` bytes) and closes it.
void readWhole(hsStream& in, std::unique_ptr<uint8_t[]>& content, uint32_t& size)
{
    size = in.size();
    content.reset(new uint8_t[size ? size : 1]);
    in.read(size, content.get());
    in.close();
}

/// Reports an input file that could not be read (`why` null: for a reason
/// not known).
Outcome openFailed(const Options& options, const std::string& path, const char* why)
{
    if (options.verbosity >= 0) {
        if (why)
            fprintf(stderr, "Error opening %s: %s\n", path.c_str(), why);
        else
            fprintf(stderr, "Undefined error opening %s\n", path.c_str());
    }
    return Outcome::Failed;
}

/// Writes the result for `path`, into `path` itself or into the next free
/// ".out" name beside it, through writeThroughTemporary with `writer`;
/// `doing` names the work in verbose output ("Encrypting").
Outcome writeResult(const Options& options, const std::string& path, const char* doing,
    const std::function<bool(const std::string&)>& writer)
{
    std::string outputName = path, error;
    if (!options.replace && !freeOutputName(path, outputName, error)) {
        fprintf(stderr, "Error writing %s: %s\n", (path + ".out").c_str(), error.c_str());
        return Outcome::Failed;
    }
    if (options.verbosity >= 1)
        printf("%s %s...\n", doing, outputName.c_str());
    if (!writeThroughTemporary(outputName, options.replace, writer, error)) {
        fprintf(stderr, "Error writing %s: %s\n", outputName.c_str(), error.c_str());
        return Outcome::Failed;
    }
    return Outcome::Written;
}

Outcome decryptFile(const Options& options, const std::string& path)
{
    std::unique_ptr<uint8_t[]> content;
    uint32_t size = 0;
    try {
        if (!plEncryptedStream::IsFileEncrypted(path)) {
            if (options.verbosity >= 0)
                printf("File %s not encrypted -- skipping!\n", path.c_str());
            return Outcome::Skipped;
        }
        plEncryptedStream in(0);
        if (options.keyGiven)
            in.setKey(options.key);
        errno = 0;
        if (!in.open(path, fmRead, plEncryptedStream::EncDetect))
            throw hsFileException(__FILE__, __LINE__, errnoText(errno, "cannot be read"));
        if (in.getEncType() == plEncryptedStream::EncDroid && !options.keyGiven) {
            fputs("Error: Droid key not set!\n", stderr);
            return Outcome::StopRun;
        }
        if (in.getEncType() == plEncryptedStream::EncAes && options.keyGiven
            && options.verbosity >= 0)
            printf("Warning: Ignoring key for AES decryption\n");
        readWhole(in, content, size);
    } catch (const std::exception& e) {
        return openFailed(options, path, e.what());
    } catch (...) {
        return openFailed(options, path, nullptr);
    }

    return writeResult(options, path, "Decrypting", [&](const std::string& temp) {
        hsFileStream out(0);
        if (!out.open(temp, fmCreate))
            return false;
        out.write(size, content.get());
        out.close();
        return true;
    });
}

Outcome encryptFile(const Options& options, const std::string& path)
{
    std::unique_ptr<uint8_t[]> content;
    uint32_t size = 0;
    try {
        if (plEncryptedStream::IsFileEncrypted(path)) {
            if (options.verbosity >= 0)
                printf("File %s already encrypted -- skipping!\n", path.c_str());
            return Outcome::Skipped;
        }
        hsFileStream in(0);
        errno = 0;
        if (!in.open(path, fmRead))
            throw hsFileException(__FILE__, __LINE__, errnoText(errno, "cannot be read"));
        readWhole(in, content, size);
    } catch (const std::exception& e) {
        return openFailed(options, path, e.what());
    } catch (...) {
        return openFailed(options, path, nullptr);
    }

    if (options.action == kAes && options.keyGiven && options.verbosity >= 0)
        printf("Warning: Ignoring key for AES encryption\n");
    if (options.action == kDroid && !options.keyGiven) {
        fputs("Error: Droid key not set!\n", stderr);
        return Outcome::StopRun;
    }

    plEncryptedStream::EncryptionType kind = options.action == kXtea ? plEncryptedStream::EncXtea
        : options.action == kAes                                     ? plEncryptedStream::EncAes
                                                                     : plEncryptedStream::EncDroid;
    return writeResult(options, path, "Encrypting", [&](const std::string& temp) {
        plEncryptedStream out(0);
        if (options.keyGiven && options.action != kAes)
            out.setKey(options.key);
        if (!out.open(temp, fmCreate, kind))
            return false;
        out.write(size, content.get());
        out.close();
        return true;
    });
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        printUsage();
        return 1;
    }

    Options options;
    std::string action = argv[1];
    if (action == "decrypt") {
        options.action = kDecrypt;
    } else if (action == "xtea") {
        options.action = kXtea;
    } else if (action == "aes") {
        options.action = kAes;
    } else if (action == "droid") {
        options.action = kDroid;
    } else if (action == "-help" || action == "--help") {
        printUsage();
        return 0;
    } else {
        fputs("Unrecognized action.\nSee -help for available options and encryption methods.\n",
            stderr);
        return 1;
    }

    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.empty() || arg[0] != '-') {
            options.files.push_back(arg);
            continue;
        }
        std::string option = arg.compare(0, 2, "--") == 0 ? arg.substr(1) : arg;
        if (option == "-noreplace") {
            options.replace = false;
        } else if (option == "-key") {
            // A missing key is as wrong as a short one.
            if (i + 1 >= argc || strlen(argv[i + 1]) != 32) {
                printKeyLengthError();
                return 1;
            }
            if (!parseKeyWords(argv[++i], options.key)) {
                fputs("Error: Invalid character in key string\n", stderr);
                return 1;
            }
            options.keyGiven = true;
        } else if (option == "-verbose") {
            ++options.verbosity;
        } else if (option == "-quiet") {
            --options.verbosity;
        } else if (option == "-help") {
            printUsage();
            return 0;
        } else {
            fprintf(stderr, "Error: Unrecognized option %s\n", arg.c_str());
            fputs("See -help for list of accepted options\n", stderr);
            return 1;
        }
    }

    int written = 0;
    for (const std::string& path : options.files) {
        Outcome outcome
            = options.action == kDecrypt ? decryptFile(options, path) : encryptFile(options, path);
        if (outcome == Outcome::StopRun)
            return 1;
        if (outcome == Outcome::Written)
            ++written;
    }
    if (written > 0 && options.verbosity >= 0)
        printf("Successfully %s %d files!\n",
            options.action == kDecrypt ? "decrypted" : "encrypted", written);
    return 0;
}
