/*
 * Reads one line and accepts it only when it is a lone y in either case; characters beyond the
 * limit are consumed but dropped, so a long line costs no extra memory.
 */
#include "SumPrompt.h"

#include <string>

bool readYesAnswer(FILE* input)
{
    static const size_t kMaxKept = 255;
    std::string kept;
    bool lineEnded = false;
    for (int c = fgetc(input); c != EOF; c = fgetc(input)) {
        if (c == '\n') {
            lineEnded = true;
            break;
        }
        if (kept.size() < kMaxKept)
            kept.push_back(char(c));
    }
    if (!lineEnded)
        return false;
    if (!kept.empty() && kept.back() == '\r')
        kept.pop_back();
    return kept == "y" || kept == "Y";
}
