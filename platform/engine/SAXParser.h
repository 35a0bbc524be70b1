#pragma once
// Event-driven XML reading on expat. Text between tags is collected and
// handed on in one piece just before the next tag (or the end of input).
#include <string>
#include <utility>
#include <vector>

namespace engine {

using SAXAttributes = std::vector<std::pair<std::string, std::string>>;

class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    virtual void startElement(const std::string& name, const SAXAttributes& attributes) = 0;
    virtual void endElement(const std::string& name) = 0;
    // One joined run of character data (UTF-8, not zero-terminated).
    virtual void textHandler(const char* text, int length) = 0;
};

class SAXParser {
public:
    SAXParser() = default;
    SAXParser(const SAXParser&) = delete;
    SAXParser& operator=(const SAXParser&) = delete;

    // Input encoding: "UTF-8" (default), "UTF-16", "ISO-8859-1" or "US-ASCII".
    bool init(const char* encoding);
    void setDelegator(SAXDelegator* delegator) { delegator_ = delegator; }

    // Parses a file (full path or asset name) or text. Events up to an error
    // are delivered; false on a missing file or malformed XML (logged).
    bool parse(const std::string& path);
    bool parseText(const char* data, size_t size);

    const std::string& lastError() const { return error_; }

private:
    struct Run;
    std::string encoding_ = "UTF-8";
    SAXDelegator* delegator_ = nullptr;
    std::string error_;
};

} // namespace engine
