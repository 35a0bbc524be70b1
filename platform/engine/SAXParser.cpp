/*
 * Feeds a whole document to expat in one call and passes the events to a delegator. Each parse has
 * its own Run on the stack, which gathers character data until a tag or the end of input flushes
 * it. The encoding chosen in init() applies to later parses, and parse() only loads the file
 * before handing its bytes to parseText().
 */
#include "engine/SAXParser.h"

#include "engine/FileUtils.h"
#include "log/PlatformLog.h"

#include <expat.h>

#include <climits>

namespace engine {

namespace {
const char* kTag = "SAXParser";
}

// State of one parse, shared with expat's callbacks.
struct SAXParser::Run {
    SAXDelegator* delegator = nullptr;
    std::string text;

    // The delegator gets a pointer into the buffer, which is cleared right afterwards, so it must
    // copy any text it wants to keep.
    void flushText() {
        if (text.empty()) return;
        if (delegator) delegator->textHandler(text.data(), static_cast<int>(text.size()));
        text.clear();
    }

    static void onStart(void* user, const XML_Char* name, const XML_Char** atts) {
        Run* run = static_cast<Run*>(user);
        // Flushing before the tag is reported keeps text and tags in document order.
        run->flushText();
        SAXAttributes attributes;
        // Expat passes names and values alternately, ended by a null: two attributes are four
        // pointers, read at i = 0 and 2.
        for (int i = 0; atts && atts[i] && atts[i + 1]; i += 2) {
            attributes.emplace_back(atts[i], atts[i + 1]);
        }
        if (run->delegator) run->delegator->startElement(name, attributes);
    }

    static void onEnd(void* user, const XML_Char* name) {
        Run* run = static_cast<Run*>(user);
        run->flushText();
        if (run->delegator) run->delegator->endElement(name);
    }

    static void onText(void* user, const XML_Char* s, int len) {
        Run* run = static_cast<Run*>(user);
        if (len > 0) run->text.append(s, static_cast<size_t>(len));
    }
};

bool SAXParser::init(const char* encoding) {
    std::string e = encoding ? encoding : "UTF-8";
    // A refused name leaves the earlier encoding in force.
    if (e != "UTF-8" && e != "UTF-16" && e != "ISO-8859-1" && e != "US-ASCII") {
        error_ = "unsupported encoding " + e;
        PLOG_E(kTag, "%s", error_.c_str());
        return false;
    }
    encoding_ = e;
    return true;
}

bool SAXParser::parse(const std::string& path) {
    std::string data;
    if (!FileUtils::getInstance()->getContents(path, data)) {
        error_ = "cannot read " + path;
        PLOG_E(kTag, "%s", error_.c_str());
        return false;
    }
    return parseText(data.data(), data.size());
}

bool SAXParser::parseText(const char* data, size_t size) {
    error_.clear();
    // XML_Parse takes its length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<size_t>(INT_MAX) || (size > 0 && !data)) {
        error_ = "input too large";
        PLOG_E(kTag, "%s", error_.c_str());
        return false;
    }
    // An encoding named here overrides the one declared in the document.
    XML_Parser parser = XML_ParserCreate(encoding_.c_str());
    if (!parser) {
        error_ = "cannot create the XML parser";
        PLOG_E(kTag, "%s", error_.c_str());
        return false;
    }
    Run run;
    run.delegator = delegator_;
    XML_SetUserData(parser, &run);
    XML_SetElementHandler(parser, &Run::onStart, &Run::onEnd);
    XML_SetCharacterDataHandler(parser, &Run::onText);
    // XML_TRUE marks this as the last piece, so a document that is cut short or empty counts as an
    // error.
    bool ok = XML_Parse(parser, data, static_cast<int>(size), XML_TRUE) == XML_STATUS_OK;
    if (ok) {
        run.flushText();
    } else {
        // The message is built before the parser is freed, as it is read from the parser. Text
        // still gathered at an error is not delivered.
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s at line %lu",
                      XML_ErrorString(XML_GetErrorCode(parser)),
                      static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)));
        error_ = buf;
        PLOG_E(kTag, "malformed XML: %s", error_.c_str());
    }
    XML_ParserFree(parser);
    return ok;
}

} // namespace engine
