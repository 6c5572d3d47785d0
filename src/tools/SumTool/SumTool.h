#ifndef SUMTOOL_SUMTOOL_H
#define SUMTOOL_SUMTOOL_H

#include "SumFileData.h"

#include <cstdio>
#include <vector>

/// The sum file tool: re-sums (the default), lists (-L) or inserts and
/// removes entries (-i, -d). Listings go to `out`, errors and the removal
/// question to `err`, and the answers come from `in`.
class SumTool {
public:
    SumTool(FILE* out, FILE* err, FILE* in)
        : fOut(out)
        , fErr(err)
        , fIn(in)
    {
    }

    /// Runs the command line (argv[0] is the program) and returns the exit code.
    int run(int argc, const char* const* argv);

private:
    enum Mode { kResum = 0, kList = 1, kInsertRemove = 2 };
    enum Mark : char {
        kUnchanged = ' ',
        kChanged = '*',
        kInserted = '+',
        kRemoved = '-',
        kMissing = '!',
    };

    void printUsage(const char* program);
    void printSumEntry(char mark, const SumEntry& entry);
    /// Re-hashes every entry of one sum file; true when it was written.
    bool resumFile(const plString& path);
    /// Lists one sum file; false when it could not be opened.
    bool listFile(const plString& path);
    int insertRemove(const plString& path);
    void reportException();

    FILE* fOut;
    FILE* fErr;
    FILE* fIn;
    std::vector<plString> fSumFiles, fInserts, fRemoves;
    bool fCreate = false;
    bool fYes = false;
    bool fOldFormat = false;
};

#endif
