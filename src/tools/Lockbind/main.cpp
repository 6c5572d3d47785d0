// Lockbind encrypts game data files with one of Korvane's encryption kinds,
// or decrypts them whatever kind they use, in place or into new files.
//
// Files go through in blocks of a fixed size, so a run needs no more memory
// for a large file than for a small one. Every result is saved through the
// library's safe writer, so a failure never destroys the input, and a run
// stopped by a signal leaves no temporary file. The key is never printed.

#include "Debug/hsExceptions.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsSafeFileWriter.h"
#include "Stream/plEncryptedStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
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

/// The size of the blocks a file goes through in.
constexpr size_t kBlockSize = size_t(1) << 20;

/// A failure of the input while the output is being written: reported as
/// the input's, like those found when it was opened.
struct InputFailure {
    std::string what;
};

/// Reads the next block of `in` into `buffer`; 0 at the end.
size_t readBlock(hsStream& in, std::vector<uint8_t>& buffer)
{
    try {
        const size_t n = std::min<size_t>(buffer.size(), in.size() - in.pos());
        in.read(n, buffer.data());
        return n;
    } catch (const std::exception& e) {
        throw InputFailure { e.what() };
    }
}

/// Writes `first` bytes of `buffer`, then every further block of `in`, to `out`.
void copyBlocks(hsStream& in, hsStream& out, std::vector<uint8_t>& buffer, size_t first)
{
    for (size_t n = first; n > 0; n = readBlock(in, buffer))
        out.write(n, buffer.data());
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
/// ".out" name beside it, through a safe writer that `fill` fills; `doing`
/// names the work in verbose output ("Encrypting").
Outcome writeResult(const Options& options, const std::string& path, const char* doing,
    const std::function<void(hsSafeFileWriter&)>& fill)
{
    std::string outputName = path, error;
    if (!options.replace && !freeOutputName(path, outputName, error)) {
        fprintf(stderr, "Error writing %s: %s\n", (path + ".out").c_str(), error.c_str());
        return Outcome::Failed;
    }
    if (options.verbosity >= 1)
        printf("%s %s...\n", doing, outputName.c_str());
    try {
        hsSafeFileWriter writer(outputName);
        fill(writer);
        writer.commit();
    } catch (const InputFailure& failure) {
        return openFailed(options, path, failure.what.c_str());
    } catch (const std::exception& e) {
        fprintf(stderr, "Error writing %s: %s\n", outputName.c_str(), e.what());
        return Outcome::Failed;
    } catch (...) {
        fprintf(stderr, "Error writing %s: unknown error\n", outputName.c_str());
        return Outcome::Failed;
    }
    return Outcome::Written;
}

Outcome decryptFile(const Options& options, const std::string& path)
{
    plEncryptedStream in(0);
    std::vector<uint8_t> buffer(kBlockSize);
    size_t first = 0;
    try {
        if (!plEncryptedStream::IsFileEncrypted(path)) {
            if (options.verbosity >= 0)
                printf("File %s not encrypted -- skipping!\n", path.c_str());
            return Outcome::Skipped;
        }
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
        // The first block is read before any output exists, so that a wrong
        // key shows before anything is written.
        first = readBlock(in, buffer);
    } catch (const InputFailure& failure) {
        return openFailed(options, path, failure.what.c_str());
    } catch (const std::exception& e) {
        return openFailed(options, path, e.what());
    } catch (...) {
        return openFailed(options, path, nullptr);
    }

    return writeResult(options, path, "Decrypting", [&](hsSafeFileWriter& writer) {
        hsFileStream* out = writer.stream();
        out->reserveSpace(in.size());
        copyBlocks(in, *out, buffer, first);
    });
}

Outcome encryptFile(const Options& options, const std::string& path)
{
    hsFileStream in(0);
    std::vector<uint8_t> buffer(kBlockSize);
    size_t first = 0;
    try {
        if (plEncryptedStream::IsFileEncrypted(path)) {
            if (options.verbosity >= 0)
                printf("File %s already encrypted -- skipping!\n", path.c_str());
            return Outcome::Skipped;
        }
        errno = 0;
        if (!in.open(path, fmRead))
            throw hsFileException(__FILE__, __LINE__, errnoText(errno, "cannot be read"));
        first = readBlock(in, buffer);
    } catch (const InputFailure& failure) {
        return openFailed(options, path, failure.what.c_str());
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
    return writeResult(options, path, "Encrypting", [&](hsSafeFileWriter& writer) {
        plEncryptedStream out(0);
        if (options.keyGiven && options.action != kAes)
            out.setKey(options.key);
        if (!out.open(writer, kind))
            throw hsFileException(__FILE__, __LINE__, "cannot open the output file for writing");
        copyBlocks(in, out, buffer, first);
        out.close();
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

    hsSafeFileWriter::RemoveOnStopSignals();
    int written = 0;
    bool anyFailed = false;
    for (const std::string& path : options.files) {
        Outcome outcome
            = options.action == kDecrypt ? decryptFile(options, path) : encryptFile(options, path);
        if (outcome == Outcome::StopRun)
            return 1;
        if (outcome == Outcome::Written)
            ++written;
        anyFailed = anyFailed || outcome == Outcome::Failed;
    }
    if (written > 0 && options.verbosity >= 0)
        printf("Successfully %s %d files!\n",
            options.action == kDecrypt ? "decrypted" : "encrypted", written);
    // Skipped files are no failure; a file that could not be read or written is.
    return anyFailed ? 1 : 0;
}
