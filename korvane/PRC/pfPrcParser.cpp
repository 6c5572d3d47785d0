/*
 * Builds a tree of pfPrcTag elements from XML text by driving expat, whose callbacks run inside
 * XML_Parse. A ParseState local to readText reaches them as user data and carries the tree, the
 * open elements and the first error. A callback reports an error by recording it and stopping
 * expat; readText throws it once the parser is freed. The tree moves to fRoot only on success, so
 * a failed parse leaves getRoot() null.
 */
#include "PRC/pfPrcParser.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <expat.h>

#include <vector>

namespace {

struct ParseState {
    XML_Parser parser = nullptr;
    std::unique_ptr<pfPrcTag> root;
    // Borrowed pointers to the open elements, innermost last; root owns the tree they point into.
    std::vector<pfPrcTag*> stack;
    plString error;
};

void fail(ParseState* state, const plString& message)
{
    // The first message wins, since expat may still deliver a callback after being stopped. Expat
    // counts columns from 0, hence the + 1.
    if (state->error.empty())
        state->error = plString::Format("PRC line %lu, column %lu: %s",
            (unsigned long)XML_GetCurrentLineNumber(state->parser),
            (unsigned long)XML_GetCurrentColumnNumber(state->parser) + 1, message.c_str());
    XML_StopParser(state->parser, XML_FALSE);
}

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** attrs)
{
    ParseState* state = static_cast<ParseState*>(data);
    // The stack holds the ancestors, so the 256th level is accepted and the 257th fails.
    if (state->stack.size() >= pfPrcParser::kMaxDepth) {
        fail(state, "elements are nested too deeply");
        return;
    }
    auto tag
        = std::make_unique<pfPrcTag>(name, (unsigned long)XML_GetCurrentLineNumber(state->parser));
    for (size_t i = 0; attrs[i]; i += 2)
        tag->addParam(attrs[i], attrs[i + 1]);
    pfPrcTag* added;
    if (state->stack.empty()) {
        state->root = std::move(tag);
        added = state->root.get();
    } else {
        added = state->stack.back()->addChild(std::move(tag));
    }
    state->stack.push_back(added);
}

void XMLCALL endElement(void* data, const XML_Char*)
{
    ParseState* state = static_cast<ParseState*>(data);
    if (!state->stack.empty())
        state->stack.pop_back();
}

void XMLCALL characterData(void* data, const XML_Char* text, int len)
{
    ParseState* state = static_cast<ParseState*>(data);
    // Expat may split one run of text over several calls, so the pieces are appended.
    if (!state->stack.empty() && len > 0)
        state->stack.back()->appendContents(text, size_t(len));
}

void XMLCALL startDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    fail(static_cast<ParseState*>(data), "document type declarations are not allowed");
}

} // namespace

pfPrcParser::~pfPrcParser() = default;

void pfPrcParser::read(hsStream* S)
{
    uint32_t size = S->remaining();
    std::vector<char> text(size);
    if (size)
        S->read(size, text.data());
    readText(text.data(), text.size());
}

void pfPrcParser::readText(const char* text, size_t size)
{
    fRoot.reset();
    ParseState state;
    state.parser = XML_ParserCreate("UTF-8");
    if (!state.parser)
        throw hsException(__FILE__, __LINE__, "Cannot create the PRC parser");
    XML_SetUserData(state.parser, &state);
    XML_SetElementHandler(state.parser, startElement, endElement);
    XML_SetCharacterDataHandler(state.parser, characterData);
    XML_SetStartDoctypeDeclHandler(state.parser, startDoctype);

    // Feed in pieces so sizes beyond int range are fine.
    const size_t kChunk = 1 << 24;
    XML_Status status = XML_STATUS_OK;
    size_t offset = 0;
    // The body runs once even for empty input, so expat gets its final call and reports the
    // missing element. 40,000,000 bytes go as two pieces of 16,777,216 and one of 6,445,568.
    do {
        size_t n = size - offset < kChunk ? size - offset : kChunk;
        bool last = offset + n == size;
        status = XML_Parse(state.parser, text + offset, int(n), last ? XML_TRUE : XML_FALSE);
        offset += n;
    } while (status == XML_STATUS_OK && offset < size);

    if (status != XML_STATUS_OK && state.error.empty()) {
        state.error = plString::Format("PRC line %lu, column %lu: %s",
            (unsigned long)XML_GetCurrentLineNumber(state.parser),
            (unsigned long)XML_GetCurrentColumnNumber(state.parser) + 1,
            XML_ErrorString(XML_GetErrorCode(state.parser)));
    }
    // Must follow the error text above, which takes its position and code from the parser.
    XML_ParserFree(state.parser);
    if (!state.error.empty())
        throw hsBadParamException(__FILE__, __LINE__, state.error.str());
    if (!state.root)
        throw hsBadParamException(__FILE__, __LINE__, "PRC text holds no element");
    fRoot = std::move(state.root);
}
