#ifndef KORVANE_PFPRCPARSER_H
#define KORVANE_PFPRCPARSER_H

#include "PRC/pfPrcTag.h"

#include <memory>

class hsStream;

/// Reads PRC text (UTF-8 XML) into a tree of pfPrcTag elements.
///
/// Syntax errors, document type declarations and elements nested deeper
/// than kMaxDepth throw an hsBadParamException naming the line and column.
class pfPrcParser {
public:
    static const unsigned kMaxDepth = 256;

    pfPrcParser() = default;
    ~pfPrcParser();

    /// Parses the stream from its position to its end, replacing any tree
    /// read before.
    void read(hsStream* S);
    /// Parses text held in memory.
    void readText(const char* text, size_t size);

    /// The root element, or null before a successful read. It lives as long
    /// as the parser (or until the next read).
    const pfPrcTag* getRoot() const { return fRoot.get(); }

private:
    std::unique_ptr<pfPrcTag> fRoot;
};

#endif
