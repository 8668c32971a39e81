#pragma once
// The development game server farsail-client starts in-process when no --server is given:
// HTTPS on 127.0.0.1 (LoopbackHttpsServer) over a bundle set on disk (version.txt and the
// bundle files farsail-bundle-pack wrote). It answers the version request, serves the set
// below "/res/" and answers every other post with an empty success.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "tools/offline/LoopbackHttpsServer.h"

namespace farsail::tools {

class DevServer {
public:
    // Starts serving the set in `serverSet`; fails when its version file is missing or has
    // no version line, or when the HTTPS server does not start (the error names why).
    static Result<std::unique_ptr<DevServer>> Start(const std::string& serverSet);

    // "https://127.0.0.1:<port>/": the game server's base address.
    std::string BaseUrl() const;
    // The address the set is served below (the version reply's "hotResUrl").
    std::string ResUrl() const { return BaseUrl() + "res/"; }
    std::string CaFile() const { return m_http->CaFile(); }
    int64_t VersionId() const { return m_versionId; }
    std::vector<ReceivedRequest> Requests() const { return m_http->Requests(); }

    // The reply to one request.
    CannedReply Answer(const ReceivedRequest& request) const;

private:
    DevServer(std::string serverSet, int64_t versionId);

    std::string m_set;
    int64_t m_versionId = 0;
    // The server's own address, set once it listens. Its threads answer with it, so it is
    // read under the lock (a peer in another process may ask before this thread is seen to
    // have set it), and it is declared before the server so that it outlives the server's
    // threads.
    mutable std::mutex m_urlLock;
    std::string m_baseUrl;
    std::unique_ptr<LoopbackHttpsServer> m_http;
};

// The "localVersionId" of a version request body (JSON, possibly form-encoded); -1 when absent.
int64_t LocalVersionIdOf(const std::string& body);

}  // namespace farsail::tools
