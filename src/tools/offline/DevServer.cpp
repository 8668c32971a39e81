#include "tools/offline/DevServer.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"

namespace farsail::tools {

namespace {

constexpr std::string_view kResPrefix = "/res/";

std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string hex = text.substr(i + 1, 2);
            char* end = nullptr;
            const long value = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out.push_back(static_cast<char>(value));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i] == '+' ? ' ' : text[i]);
    }
    return out;
}

std::string Json(bool ok, const std::string& data) {
    return std::string("{\"Code\":") + (ok ? "0" : "1") + ",\"Data\":" + data + "}";
}

CannedReply JsonReply(std::string body) {
    CannedReply reply;
    reply.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    reply.body = std::move(body);
    return reply;
}

}  // namespace

int64_t LocalVersionIdOf(const std::string& body) {
    const std::string text = PercentDecoded(body);
    static constexpr std::string_view kKey = "\"localVersionId\"";
    size_t at = text.find(kKey);
    if (at == std::string::npos)
        return -1;
    at = text.find_first_not_of(" \t\r\n:", at + kKey.size());
    if (at == std::string::npos)
        return -1;
    size_t end = at;
    if (end < text.size() && text[end] == '-')
        ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    auto value = farsail::ParseInt64(std::string_view(text).substr(at, end - at));
    return value ? *value : -1;
}

DevServer::DevServer(std::string serverSet, int64_t versionId)
    : m_set(std::move(serverSet)), m_versionId(versionId) {}

Result<std::unique_ptr<DevServer>> DevServer::Start(const std::string& serverSet) {
    // A file that is there but does not open (no descriptor free, no permission) is named
    // with the system's reason.
    const std::filesystem::path versionFile = std::filesystem::path(serverSet) / "version.txt";
    std::error_code ec;
    if (!std::filesystem::exists(versionFile, ec) && !ec)
        return Error{"no version.txt in the server set " + serverSet};
    Result<std::string> version = ReadFileBytes(versionFile);
    if (!version)
        return Error{"the server set's version.txt does not read: " + version.error()};
    std::istringstream in(*version);
    std::string line;
    int64_t versionId = -1;
    while (std::getline(in, line)) {
        if (line.rfind("version,", 0) == 0) {
            auto value = farsail::ParseInt64(std::string_view(line).substr(8));
            if (value)
                versionId = *value;
            break;
        }
    }
    if (versionId < 0)
        return Error{"the server set's version.txt has no version line"};
    std::unique_ptr<DevServer> server(new DevServer(serverSet, versionId));
    DevServer* self = server.get();
    try {
        server->m_http = std::make_unique<LoopbackHttpsServer>(
            [self](const ReceivedRequest& request) { return self->Answer(request); });
    } catch (const std::exception& e) {
        return Error{e.what()};
    }
    {
        std::lock_guard<std::mutex> lock(server->m_urlLock);
        server->m_baseUrl = server->m_http->Url("/");
    }
    return server;
}

std::string DevServer::BaseUrl() const {
    std::lock_guard<std::mutex> lock(m_urlLock);
    return m_baseUrl;
}

CannedReply DevServer::Answer(const ReceivedRequest& request) const {
    std::string target = request.target.substr(0, request.target.find('?'));
    if (target.rfind(kResPrefix, 0) == 0) {
        auto path = farsail::SafeJoin(m_set, target.substr(kResPrefix.size()));
        std::ifstream file;
        if (path && std::filesystem::is_regular_file(*path))
            file.open(*path, std::ios::binary);
        if (!file.is_open())
            return CannedReply{404, {}, "not found"};
        CannedReply reply;
        reply.headers = {{"Content-Type", "application/octet-stream"}};
        reply.body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return reply;
    }
    if (target.ends_with("/Game/CheckVersion")) {
        const int64_t local = LocalVersionIdOf(request.body);
        const bool needLoad = local >= 0 && local < m_versionId;
        return JsonReply(Json(true, std::string("{\"isNeedLoad\":") + (needLoad ? "true" : "false") +
                                        ",\"hotResUrl\":\"" + ResUrl() + "\",\"storeAppVersion\":\"\"," +
                                        "\"publicity\":\"\",\"dailyPublicity\":[]}"));
    }
    if (request.method == "POST")
        return JsonReply(Json(true, "{}"));
    return CannedReply{404, {}, "not found"};
}

}  // namespace farsail::tools
