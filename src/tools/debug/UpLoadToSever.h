#pragma once
// UpLoadToSever: a developer component of a window (only where a developer scene
// carries it). When it starts it unpacks the streaming folder's "/assetbundle.zip"
// into the persistent data folder; ClearSeverData asks the upload server to clear its
// data with the form "clear=true" and runs `finish` one frame later without waiting for
// the answer. The form goes only to an https address, over the web request's checked
// certificate and host name; an empty or other address sends nothing and writes one
// error line (finish still runs a frame later).
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/base/WebRequest.h"
#include "ui/BaseBehaviour.h"
#include "util/MyZip.h"

class UpLoadToSever : public BaseBehaviour {
public:
    // The window's start: unpacks the bundle archive.
    void BaseInit() override { UpLoad(); }

    // Unpacks "<streaming>/assetbundle.zip" into the persistent data folder on the zip
    // job's thread; a missing archive writes one error line. What the unzip refuses
    // (absolute names, "..", links, oversize) leaves nothing written.
    void UpLoad();
    // The form post to HotConfig::UpURL.
    void ClearSeverData(std::function<void()> finish);
    // The same to `address`.
    void ClearSeverData(const std::string& address, std::function<void()> finish);
    // Does nothing.
    void UpToLoadFTP(const std::string& path) {}

    // The zip job of the last UpLoad (for waiting on it).
    MyZip& Zip() { return *m_zip; }
    // The request of the last clear post; null when none was sent.
    const std::shared_ptr<farsail::WebRequest>& ClearRequest() const { return m_clear; }

private:
    std::shared_ptr<MyZip> m_zip = std::make_shared<MyZip>();
    std::shared_ptr<farsail::WebRequest> m_clear;
};
