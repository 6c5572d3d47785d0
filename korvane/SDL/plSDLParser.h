#ifndef KORVANE_PLSDLPARSER_H
#define KORVANE_PLSDLPARSER_H

#include "SDL/plStateDescriptor.h"
#include "Util/plString.h"

#include <memory>
#include <string>
#include <vector>

/// Reads the text of a descriptor file (docs/formats.md):
///
///     # comment
///     STATEDESC Harbor
///     {
///         VERSION 2
///         VAR INT      visits[1]   DEFAULT=0
///         VAR BOOL     doors[4]    DEFAULT=false DEFAULTOPTION=VAULT
///         VAR $Lamp    lamps[]
///     }
///
/// Errors throw hsBadParamException with "source:line: message".
class plSDLParser {
public:
    plSDLParser(const std::string& text, const plString& source);

    std::vector<std::unique_ptr<plStateDescriptor>> parse();

private:
    enum TokenKind { kEnd, kWord, kQuoted, kPunct };
    struct Token {
        TokenKind kind = kEnd;
        std::string text;
        unsigned line = 1;
    };

    Token next();
    const Token& peek();
    Token expectWord(const char* what);
    void expectPunct(char ch, const char* what);
    [[noreturn]] void fail(unsigned line, const std::string& message) const;

    std::unique_ptr<plStateDescriptor> parseDescriptor(const Token& keyword);
    void parseVariable(plStateDescriptor& desc, const Token& keyword);
    std::string parseValue();

    std::string fText;
    plString fSource;
    size_t fPos = 0;
    unsigned fLine = 1;
    bool fHavePeek = false;
    Token fPeek;
};

#endif
