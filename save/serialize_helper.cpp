/*
 * Carries a record's JSON text to and from its stored forms: enciphered or plain, and optionally
 * wrapped in a small XML document. The read methods return the raw bytes, or nullopt when there is
 * nothing to use, and leave deciphering and unwrapping to separate calls. Encipher and Decipher
 * fetch the texts from SaveCipherSettings on every call, so a change of texts between writing and
 * reading breaks the round trip.
 */
#include "save/serialize_helper.h"

#include <filesystem>

#include "engine/storage.h"
#include "frame/quoted.h"
#include "save/file_mgr.h"

namespace {

constexpr std::string_view XML_OPEN = "<Record>";
constexpr std::string_view XML_CLOSE = "</Record>";

}  // namespace

std::string SerializeHelper::Encipher(std::string_view json) {
    return EncryptUtil::AesStr(json, SaveCipherSettings::keyText(), SaveCipherSettings::ivText());
}

std::string SerializeHelper::Decipher(std::string_view text) {
    return EncryptUtil::UnAesStr(text, SaveCipherSettings::keyText(), SaveCipherSettings::ivText());
}

bool SerializeHelper::IsFile(std::string_view path) {
    std::error_code ec;
    // The error_code overload turns a failed lookup into false instead of a throw; a folder gives
    // false too.
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

std::optional<std::string> SerializeHelper::ReadPath(std::string_view path, const char* failText) {
    engine::FileRead read = engine::Storage::ReadFileLimited(std::string(path), MAX_RECORD_BYTES);
    // A missing file is reported without a log line, as is an empty one below; other failures,
    // such as a file over MAX_RECORD_BYTES, log the reason and then the caller's failText.
    if (read.status == engine::FileRead::Status::Missing) return std::nullopt;
    if (!read.bytes) {
        GameFrame::Log::e("The file " + GameFrame::Quoted(path) + " is not read: " + read.why);
        GameFrame::Log::w(failText);
        return std::nullopt;
    }
    if (read.bytes->empty()) return std::nullopt;
    // A member is not moved implicitly on return, so without std::move the whole text would be
    // copied.
    return std::move(read.bytes);
}

std::optional<std::string> SerializeHelper::ReadStream(std::istream* stream, const char* failText) {
    if (!stream) {
        GameFrame::Log::w(failText);
        return std::nullopt;
    }
    if (!*stream) {
        GameFrame::Log::e("The file could not be opened for reading.");
        GameFrame::Log::w(failText);
        return std::nullopt;
    }
    // The length comes from seeking to the end, so the stream must be seekable, and it is read
    // from its start wherever it stood before. A failed tellg gives -1 and is treated like an
    // empty stream.
    stream->seekg(0, std::ios::end);
    std::streamoff length = stream->tellg();
    if (length <= 0) return std::nullopt;
    stream->seekg(0, std::ios::beg);
    std::string bytes(static_cast<size_t>(length), '\0');
    stream->read(bytes.data(), length);
    // The count must match exactly. A Windows stream opened in text mode can come up short here,
    // because each CR LF pair is read as one character.
    if (stream->gcount() != length) {
        GameFrame::Log::e("The file could not be read in full.");
        GameFrame::Log::w(failText);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> SerializeHelper::ReadRelative(const std::string& path) {
    std::optional<FileBytes> bytes = FileMgr::Instance()->ReadSync(path);
    if (!bytes) return std::nullopt;
    // Zero bytes from ReadSync become an empty string here, not nullopt as in ReadPath.
    return std::string(bytes->begin(), bytes->end());
}

bool SerializeHelper::WriteText(const std::string& path, const std::string& json, bool encry) {
    std::string text;
    try {
        // Enciphering finishes before the file is touched, so a throw here returns false and
        // leaves the earlier file as it was.
        text = encry ? Encipher(json) : json;
    } catch (const std::exception& e) {
        GameFrame::Log::e(GameFrame::StringHelper::OneLine(e.what()));
        GameFrame::Log::w("SerializeJson Failed!");
        return false;
    }
    return WriteBytes(path, text);
}

bool SerializeHelper::WriteBytes(const std::string& path, std::string_view bytes) {
    return engine::Storage::WriteFileAtomic(path, bytes);
}

std::string SerializeHelper::XmlDocument(std::string_view json) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    out += XML_OPEN;
    // Escaping '<' keeps a "</Record>" inside the JSON from being taken for the closing tag.
    // Quotes may stand unescaped in element content, so {"a":"<&"} becomes {"a":"&lt;&amp;"}.
    for (char c : json) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out.push_back(c);
        }
    }
    out += XML_CLOSE;
    return out;
}

std::string SerializeHelper::XmlContent(std::string_view document) {
    size_t open = document.find(XML_OPEN);
    size_t close = document.rfind(XML_CLOSE);
    // The two tags cannot overlap, so once the closing one is known to come later, the length
    // computed below cannot wrap below zero.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        throw std::invalid_argument("Not a saved record document.");
    std::string_view body = document.substr(open + XML_OPEN.size(), close - open - XML_OPEN.size());
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '&') {
            out.push_back(body[i]);
            continue;
        }
        size_t semi = body.find(';', i);
        if (semi == std::string_view::npos) throw std::invalid_argument("Broken entity in saved record document.");
        // For "&lt;" at i = 0 the semicolon is at 3 and the entity is 4 characters long. Numeric
        // references such as "&#10;" are not decoded and throw.
        std::string_view entity = body.substr(i, semi - i + 1);
        if (entity == "&lt;")
            out.push_back('<');
        else if (entity == "&gt;")
            out.push_back('>');
        else if (entity == "&amp;")
            out.push_back('&');
        else if (entity == "&quot;")
            out.push_back('"');
        else if (entity == "&apos;")
            out.push_back('\'');
        else
            throw std::invalid_argument("Unknown entity in saved record document.");
        // The loop's ++i then steps past the semicolon. Decoded text is not scanned again, so
        // "&amp;lt;" gives "&lt;" and not "<".
        i = semi;
    }
    return out;
}
