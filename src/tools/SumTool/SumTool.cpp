/*
 * Compares data files on disk with the digests stored in sum files, and updates, lists, adds or
 * removes entries. run turns the arguments into a mode plus flags and lists held in the object,
 * which the method for that mode then reads, so options may stand before or after the sum files.
 * The updating methods load the entries into memory, print a marked line for each one they handle
 * and write the file back only when something changed. An existing file keeps the encryption kind
 * it was read with.
 */
#include "SumTool.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsFileStream.h"
#include "SumFileIO.h"
#include "SumPaths.h"
#include "SumPrompt.h"
#include "Util/plMD5.h"

#include <cstring>
#include <ctime>

namespace {
// The digest and time of a data file on disk. A file that exists but cannot
// be read is an error, never an entry for empty content.
void hashDataFile(const plString& path, plMD5Hash& digest, uint64_t& timestamp)
{
    hsFileStream file(PlasmaVer::pvUnknown);
    if (!file.open(path, fmRead))
        throw hsFileException(
            __FILE__, __LINE__, plString::Format("Could not read %s", path.c_str()).str());
    digest = plMD5::hashStream(&file);
    // Only the low 32 bits of the time are kept, although the field is wider.
    timestamp = file.getModTime() & 0xFFFFFFFFu;
    file.close();
}
} // namespace

void SumTool::printUsage(const char* program)
{
    fprintf(fOut, "Usage: %s [options] sumfile [...]\n\n", program);
    fprintf(fOut, "Options:\n");
    fprintf(fOut, "    -L        List the contents of the sumfile\n");
    fprintf(fOut, "    -c        Create a new sumfile (or overwrite one if it already exists)\n");
    fprintf(fOut, "    -i path   Insert `path` into the sumfile (or re-hash if it exists)\n");
    fprintf(fOut, "    -d path   Remove `path` from the sumfile\n");
    fprintf(fOut, "    -y        Answer YES to delete prompts\n");
    fprintf(fOut, "    -old      Use the older (pre-Path of the Shell) format\n\n");
    fprintf(fOut, "If no options are specified, the default is to re-sum the contents\n");
    fprintf(fOut, "of `sumfile`\n\n");
}

void SumTool::printSumEntry(char mark, const SumEntry& entry)
{
    time_t when = static_cast<time_t>(entry.timestamp);
    struct tm local;
    char timeText[64] = "";
    // If the time cannot be converted, the text stays empty and the entry is still printed.
    if (localtime_r(&when, &local))
        strftime(timeText, sizeof(timeText), "%Y/%m/%d %H:%M:%S", &local);
    fprintf(
        fOut, "%c %s  %s  %s\n", mark, entry.digest.toHex().c_str(), timeText, entry.path.c_str());
}

// Must be called from inside a catch block: the bare throw raises the current exception again to
// sort it by type, and without one the program would terminate. This lets each caller use a single
// catch-all handler.
void SumTool::reportException()
{
    try {
        throw;
    } catch (const hsException& error) {
        fprintf(fErr, "%s:%ld: %s\n", error.File(), static_cast<long>(error.Line()), error.what());
    } catch (...) {
        fprintf(fErr, "An unknown error occured\n");
    }
}

int SumTool::run(int argc, const char* const* argv)
{
    const char* program = argc > 0 ? argv[0] : "SumTool";
    if (argc < 2) {
        printUsage(program);
        return 1;
    }

    Mode mode = kResum;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-') {
            fSumFiles.push_back(arg);
        } else if (strcmp(arg, "-L") == 0) {
            mode = kList;
        } else if (strcmp(arg, "-c") == 0) {
            fCreate = true;
        } else if (strcmp(arg, "-i") == 0 || strcmp(arg, "-d") == 0) {
            // The argument after -i or -d is taken as a path even if it starts with '-', and the
            // increment below keeps the loop from reading it again as an option.
            if (i + 1 >= argc) {
                fprintf(fErr, "Error: Expected filename\n");
                return 1;
            }
            (arg[1] == 'i' ? fInserts : fRemoves).push_back(argv[++i]);
            mode = kInsertRemove;
        } else if (strcmp(arg, "-y") == 0) {
            fYes = true;
        } else if (strcmp(arg, "-old") == 0) {
            fOldFormat = true;
        } else if (strcmp(arg, "--help") == 0) {
            printUsage(program);
            return 0;
        } else {
            fprintf(fErr, "Error: Unrecognized option %s\n", arg);
            return 1;
        }
    }
    if (fSumFiles.empty()) {
        fprintf(fErr, "Error: No sum files specified\n");
        return 1;
    }
    // -c starts from an empty sum instead of reading the file, which would leave nothing to list.
    if (fCreate && mode == kList) {
        fprintf(fErr, "Error: -c and -L options cannot be combined\n");
        return 1;
    }

    switch (mode) {
    case kResum:
        // resumFile handles its own exceptions, so trouble with one sum file does not keep the
        // next from being processed.
        for (const plString& path : fSumFiles)
            if (resumFile(path))
                fprintf(fOut, "Successfully updated %s\n", path.c_str());
        return 0;
    case kList:
        // listFile lets exceptions through, so a corrupt sum file ends the listing here.
        try {
            for (const plString& path : fSumFiles)
                listFile(path);
        } catch (...) {
            reportException();
            return 1;
        }
        return 0;
    case kInsertRemove:
        if (fSumFiles.size() != 1) {
            fprintf(fErr, "Error: You must specify exactly ONE sumfile for\n");
            fprintf(fErr, "-i and -d operations\n");
            return 1;
        }
        return insertRemove(fSumFiles.front());
    }
    return 1;
}

// Returns true only when the file was rewritten. False therefore also covers a run that found
// nothing to change, not just a failure.
bool SumTool::resumFile(const plString& path)
{
    fprintf(fOut, "%s:\n", path.c_str());
    bool written = false;
    try {
        SumFileData sum;
        // Used when no file is read; otherwise readSumFile replaces it with the kind it found.
        plEncryptedStream::EncryptionType kind = plEncryptedStream::EncXtea;
        if (!fCreate) {
            if (!readSumFile(path, sum, kind)) {
                fprintf(fErr, "Could not open file %s\n", path.c_str());
                return false;
            }
        }

        plString folder = parentFolder(path);
        bool changed = false;
        // The index advances only when an entry stays. With A, B and C, removing B at index 1
        // moves C to index 1, where the next round checks it.
        for (size_t i = 0; i < sum.entries.size();) {
            SumEntry& entry = sum.entries[i];
            plString file = locateSumEntryFile(entry.path, folder);
            if (!file.empty()) {
                plMD5Hash digest;
                // The entry's time is refreshed even if the digest matches, but that alone does
                // not set `changed`: the new time reaches the file only when another change causes
                // a write.
                hashDataFile(file, digest, entry.timestamp);
                if (digest != entry.digest) {
                    entry.digest = digest;
                    printSumEntry(kChanged, entry);
                    changed = true;
                } else {
                    printSumEntry(kUnchanged, entry);
                }
                ++i;
                continue;
            }

            bool remove = fYes;
            if (!remove) {
                // The entry lines go to a different stream than the question, so they are flushed
                // first to appear ahead of it.
                fflush(fOut);
                fprintf(fErr, "File %s not found.  Remove it? [y/N] ", entry.path.c_str());
                fflush(fErr);
                remove = readYesAnswer(fIn);
            }
            if (remove) {
                // Printed before the erase, because afterwards `entry` no longer refers to the
                // removed element.
                printSumEntry(kRemoved, entry);
                sum.entries.erase(sum.entries.begin() + long(i));
                changed = true;
            } else {
                printSumEntry(kMissing, entry);
                ++i;
            }
        }

        if (changed) {
            if (!writeSumFile(path, sum, kind))
                fprintf(fErr, "Error: Could not open %s for writing!\n", path.c_str());
            else
                written = true;
        }
    } catch (...) {
        reportException();
        written = false;
    }
    fprintf(fOut, "\n");
    return written;
}

bool SumTool::listFile(const plString& path)
{
    fprintf(fOut, "%s:\n", path.c_str());
    SumFileData sum;
    plEncryptedStream::EncryptionType kind;
    if (!readSumFile(path, sum, kind)) {
        fprintf(fErr, "Could not open file %s\n", path.c_str());
        return false;
    }
    // Nothing is compared with the disk here, so every entry gets the same neutral mark.
    for (const SumEntry& entry : sum.entries)
        printSumEntry(kUnchanged, entry);
    fprintf(fOut, "\n");
    return true;
}

int SumTool::insertRemove(const plString& path)
{
    try {
        SumFileData sum;
        plEncryptedStream::EncryptionType kind = plEncryptedStream::EncXtea;
        bool changed = false;
        if (fCreate) {
            // A new file is written even if no insert succeeds, in which case it has no entries.
            changed = true;
        } else if (!readSumFile(path, sum, kind)) {
            fprintf(fErr, "Could not open file %s\n", path.c_str());
            return 1;
        }

        // Removals come before insertions, so a path given to both -d and -i loses its old entry
        // and gets a fresh one. The scan continues after a match, so duplicate entries go as well.
        for (const plString& remove : fRemoves) {
            bool found = false;
            for (size_t i = 0; i < sum.entries.size();) {
                if (sameSumPath(sum.entries[i].path, remove)) {
                    printSumEntry(kRemoved, sum.entries[i]);
                    sum.entries.erase(sum.entries.begin() + long(i));
                    found = changed = true;
                } else {
                    ++i;
                }
            }
            if (!found)
                fprintf(fErr, "Warning: path '%s' not found\n", remove.c_str());
        }

        for (const plString& insert : fInserts) {
            // With an empty prefix the path is tried as typed, relative to the current folder, and
            // then below "..\".
            plString file = locateSumEntryFile(insert, plString());
            if (file.empty()) {
                // A missing file is skipped with a warning; the other paths are still handled and
                // the exit code is not affected.
                fprintf(fErr, "Warning: path '%s' not found\n", insert.c_str());
                continue;
            }
            plMD5Hash digest;
            uint64_t timestamp = 0;
            hashDataFile(file, digest, timestamp);

            // An entry is the file's when it holds the path as typed or the
            // path an insert stores, separators aside; only a file with no
            // entry yet gets a new one.
            const plString stored = sumEntryPath(insert, fOldFormat);
            bool found = false;
            // The loop does not stop at the first match, so when the path as typed and the stored
            // path both have entries, both are brought up to date.
            for (SumEntry& entry : sum.entries) {
                if (!sameSumPath(entry.path, insert) && !sameSumPath(entry.path, stored))
                    continue;
                found = true;
                if (entry.digest != digest) {
                    printSumEntry(kChanged, entry);
                    entry.digest = digest;
                    entry.timestamp = timestamp;
                    changed = true;
                } else {
                    printSumEntry(kUnchanged, entry);
                }
            }
            if (!found) {
                SumEntry entry;
                // Inserting "build/x.prp" stores "dat\x.prp", or just "x.prp" with -old; the
                // folder typed on the command line is not kept.
                entry.path = stored;
                entry.digest = digest;
                entry.timestamp = timestamp;
                entry.extra = 0;
                printSumEntry(kInserted, entry);
                sum.entries.push_back(std::move(entry));
                changed = true;
            }
        }

        // When every digest already matched and nothing was added or removed, the file is left
        // alone and no success message appears.
        if (changed) {
            if (!writeSumFile(path, sum, kind)) {
                fprintf(fErr, "Error: Could not open %s for writing!\n", path.c_str());
                return 1;
            }
            fprintf(fOut, "Successfully %s %s\n", fCreate ? "created" : "updated", path.c_str());
        }
    } catch (...) {
        reportException();
        return 1;
    }
    return 0;
}
