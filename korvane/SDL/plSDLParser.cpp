/*
 * Turns descriptor text into plStateDescriptor objects by recursive descent. parse() takes one
 * STATEDESC block after another, parseDescriptor reads the body of a block, and parseVariable
 * reads one VAR line with its options. They all draw tokens from next(), which skips blanks and
 * comments and counts lines; peek() lets a caller look one token ahead without consuming it. Every
 * syntax error goes through fail(), which throws with the source name and line, so a caller gets
 * the full list or none of it.
 */
#include "SDL/plSDLParser.h"

#include "Debug/hsExceptions.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {
bool isWordChar(char ch)
{
    // Dots and signs count as word characters, so a number such as -0.5 arrives as one token. The
    // cast is needed because isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '-'
        || ch == '+';
}

bool sameWord(const std::string& word, const char* keyword)
{
    // Keywords and option names match in either case, so "var" works like "VAR".
    return plString(word).compareNoCase(keyword) == 0;
}

bool parseUnsigned(const std::string& text, unsigned long limit, unsigned long& value)
{
    // Ten digits bound the conversion. Where unsigned long has 32 bits, 9999999999 comes back from
    // strtoul as the type's maximum, which the limit then refuses. Leading zeros count towards the
    // ten.
    if (text.empty() || text.size() > 10)
        return false;
    for (char ch : text) {
        // Signs are word characters and strtoul would accept them, so "-1" or "+1" has to be
        // refused here.
        if (!std::isdigit(static_cast<unsigned char>(ch)))
            return false;
    }
    value = strtoul(text.c_str(), nullptr, 10);
    return value <= limit;
}
}

plSDLParser::plSDLParser(const std::string& text, const plString& source)
    : fText(text)
    , fSource(source)
{
    // Editors (Filewright among them) start a UTF-8 file with a byte-order
    // mark; it is no part of the text.
    if (fText.compare(0, 3, "\xEF\xBB\xBF") == 0)
        fPos = 3;
}

void plSDLParser::fail(unsigned line, const std::string& message) const
{
    // Always throws. Callers rely on that: next() and parseValue() end in a call to it with no
    // return after it.
    throw hsBadParamException(__FILE__, __LINE__,
        plString::Format("%s:%u: %s", fSource.c_str(), line, message.c_str()).str());
}

plSDLParser::Token plSDLParser::next()
{
    // A token that peek() has read is handed out first, so none is lost or read twice.
    if (fHavePeek) {
        fHavePeek = false;
        return fPeek;
    }
    // Skip blanks and comments ('#' or "//" to the end of the line).
    while (fPos < fText.size()) {
        char ch = fText[fPos];
        if (ch == '\n') {
            // The only place where lines are counted. It is enough because the comment loop stops
            // in front of the newline and quoted text may not contain one.
            ++fLine;
            ++fPos;
        } else if (std::isspace(static_cast<unsigned char>(ch))) {
            ++fPos;
        } else if (ch == '#' || (ch == '/' && fPos + 1 < fText.size() && fText[fPos + 1] == '/')) {
            while (fPos < fText.size() && fText[fPos] != '\n')
                ++fPos;
        } else {
            break;
        }
    }
    Token token;
    token.line = fLine;
    // At the end of the text the token keeps its default kind but still carries the line number
    // for error messages.
    if (fPos >= fText.size())
        return token;
    char ch = fText[fPos];
    if (ch == '"') {
        token.kind = kQuoted;
        ++fPos;
        while (true) {
            // Quoted text must close on its own line, so a forgotten quote is reported where it
            // starts instead of swallowing the lines below.
            if (fPos >= fText.size() || fText[fPos] == '\n')
                fail(token.line, "unterminated quoted text");
            char c = fText[fPos++];
            if (c == '"')
                break;
            // A backslash escapes only a quote or another backslash; before any other character it
            // stays in the text. So \" adds a quote without ending the token, while \n stays as
            // two characters.
            if (c == '\\' && fPos < fText.size() && (fText[fPos] == '"' || fText[fPos] == '\\'))
                c = fText[fPos++];
            token.text += c;
        }
        return token;
    }
    if (isWordChar(ch)) {
        token.kind = kWord;
        while (fPos < fText.size() && isWordChar(fText[fPos]))
            token.text += fText[fPos++];
        return token;
    }
    // Each of these characters is a token by itself, so "[]" comes out as two tokens.
    if (std::string("{}[]=(),$").find(ch) != std::string::npos) {
        token.kind = kPunct;
        token.text = std::string(1, ch);
        ++fPos;
        return token;
    }
    // A byte that is no printable ASCII character is named by its value: on
    // its own it is no text to quote.
    const unsigned char byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte > 0x7E)
        fail(token.line, plString::Format("unexpected byte 0x%02X", byte).str());
    fail(token.line, plString::Format("unexpected character '%c'", ch).str());
}

const plSDLParser::Token& plSDLParser::peek()
{
    // The token is kept until next() takes it. The reference returned points to fPeek, which a
    // later peek() overwrites.
    if (!fHavePeek) {
        fPeek = next();
        fHavePeek = true;
    }
    return fPeek;
}

plSDLParser::Token plSDLParser::expectWord(const char* what)
{
    Token token = next();
    if (token.kind != kWord)
        fail(token.line, std::string("expected ") + what);
    return token;
}

void plSDLParser::expectPunct(char ch, const char* what)
{
    Token token = next();
    if (token.kind != kPunct || token.text[0] != ch)
        fail(token.line, std::string("expected ") + what);
}

std::vector<std::unique_ptr<plStateDescriptor>> plSDLParser::parse()
{
    std::vector<std::unique_ptr<plStateDescriptor>> descs;
    while (true) {
        Token token = next();
        if (token.kind == kEnd)
            break;
        if (token.kind != kWord || !sameWord(token.text, "STATEDESC"))
            fail(token.line, "expected STATEDESC");
        auto desc = parseDescriptor(token);
        for (const auto& other : descs) {
            // Several versions of one name are allowed; only the same name with the same version
            // is refused. The error points to the second STATEDESC.
            if (other->getName() == desc->getName() && other->getVersion() == desc->getVersion()) {
                fail(token.line,
                    plString::Format("%s version %d is described twice", desc->getName().c_str(),
                        desc->getVersion())
                        .str());
            }
        }
        descs.push_back(std::move(desc));
    }
    return descs;
}

std::unique_ptr<plStateDescriptor> plSDLParser::parseDescriptor(const Token& keyword)
{
    auto desc = std::make_unique<plStateDescriptor>();
    desc->setName(expectWord("the descriptor's name after STATEDESC").text);
    expectPunct('{', "'{' after the descriptor's name");
    bool haveVersion = false;
    while (true) {
        Token token = next();
        // Reported at the STATEDESC keyword, since the last line of the text would not show which
        // block was left open.
        if (token.kind == kEnd)
            fail(keyword.line, "STATEDESC " + desc->getName().str() + " is not closed with '}'");
        if (token.kind == kPunct && token.text == "}")
            break;
        if (token.kind == kWord && sameWord(token.text, "VERSION")) {
            Token number = expectWord("a version number");
            unsigned long version;
            // The number is checked before the test for a second VERSION, so a malformed repeat is
            // reported as a bad number.
            if (!parseUnsigned(number.text, 0xFFFF, version))
                fail(number.line,
                    plString(number.text).quotedExcerpt().str()
                        + " is not a version from 0 to 65535");
            if (haveVersion)
                fail(token.line, "a second VERSION");
            desc->setVersion(int(version));
            haveVersion = true;
        } else if (token.kind == kWord && sameWord(token.text, "VAR")) {
            parseVariable(*desc, token);
        } else {
            fail(token.line, "expected VAR, VERSION or '}'");
        }
    }
    // VERSION may stand anywhere in the block but must be there. A flag records it because 0 is a
    // valid version and could not mark a missing one.
    if (!haveVersion)
        fail(keyword.line, "STATEDESC " + desc->getName().str() + " has no VERSION");
    return desc;
}

void plSDLParser::parseVariable(plStateDescriptor& desc, const Token& keyword)
{
    plVarDescriptor var;
    Token type = next();
    if (type.kind == kPunct && type.text == "$") {
        var.setType(plVarDescriptor::kStateDescriptor);
        // Only the name is kept here. The manager links it to a descriptor once the list is added,
        // so the text may name one that comes later or from another source.
        var.setStateDescType(expectWord("a descriptor name after '$'").text);
    } else if (type.kind == kWord) {
        plVarDescriptor::Type code;
        if (!plVarDescriptor::TypeFromName(type.text, code))
            fail(type.line, "unknown variable type " + plString(type.text).quotedExcerpt().str());
        var.setType(code);
    } else {
        fail(type.line, "expected a variable type after VAR");
    }
    var.setName(expectWord("the variable's name").text);
    expectPunct('[', "'[' and the element count after the variable's name");
    Token count = next();
    if (count.kind == kPunct && count.text == "]") {
        // Empty brackets are stored as a count of 0. That is why a written "[0]" is refused below:
        // it would look the same as "[]".
        var.setCount(0);
    } else {
        unsigned long value;
        if (count.kind != kWord || !parseUnsigned(count.text, plVarDescriptor::kMaxCount, value)
            || value == 0) {
            fail(count.line, "the element count must be a number from 1 to 65535, or empty");
        }
        var.setCount(uint32_t(value));
        expectPunct(']', "']' after the element count");
    }

    // Options up to the next VAR, VERSION or '}'.
    while (true) {
        const Token& option = peek();
        // The loop only peeks, so VAR, VERSION or '}' stays for parseDescriptor, which also
        // reports any other token that is not a word.
        if (option.kind != kWord || sameWord(option.text, "VAR")
            || sameWord(option.text, "VERSION"))
            break;
        Token name = next();
        expectPunct('=', "'=' after the option name");
        std::string value = parseValue();
        if (sameWord(name.text, "DEFAULT")) {
            try {
                // The type and count are already set at this point, so the default can be judged
                // against them. The variable's own error has no position, so it is thrown again
                // with the option's line.
                var.setDefault(value);
            } catch (const hsException& err) {
                fail(name.line, err.what());
            }
        } else if (sameWord(name.text, "DEFAULTOPTION")) {
            var.setDefaultOption(value);
        } else if (sameWord(name.text, "DISPLAYOPTION")) {
            var.setDisplayOption(value);
        } else {
            fail(name.line, "unknown option " + plString(name.text).quotedExcerpt().str());
        }
    }
    try {
        desc.addVariable(var);
    } catch (const hsException& err) {
        // Errors from adding the finished variable are reported at its VAR keyword.
        fail(keyword.line, err.what());
    }
}

std::string plSDLParser::parseValue()
{
    Token token = next();
    // The quotes are gone by now, so 5 and "5" give the same value. Text with blanks or
    // punctuation needs the quotes.
    if (token.kind == kWord || token.kind == kQuoted)
        return token.text;
    if (token.kind == kPunct && token.text == "(") {
        // A tuple such as (1, 0.5, 0), kept as "(1,0.5,0)".
        std::string value = "(";
        while (true) {
            Token part = next();
            // At least one part is required and none may follow a trailing comma, so "()" and
            // "(1,)" both fail here. Any word passes; whether it is a number is not tested at this
            // point.
            if (part.kind != kWord)
                fail(part.line, "expected a number in the parenthesised value");
            value += part.text;
            Token sep = next();
            if (sep.kind == kPunct && sep.text == ")")
                break;
            if (sep.kind != kPunct || sep.text != ",")
                fail(sep.line, "expected ',' or ')' in the parenthesised value");
            value += ",";
        }
        return value + ")";
    }
    fail(token.line, "expected a value after '='");
}
