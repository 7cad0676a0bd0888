// One fetch: HEAD, then GET for an internal HTML or CSS page that is not a redirect (or one read of a
// file, for a website read from a folder), filling one worker slot with status, type, size, digest, metadata and links.
// Runs on a worker's thread; it touches only its slot and its own HTTP client, never the page table.
#pragma once

#include "engine/HttpClient.h"
#include "engine/SiteFolder.h"
#include "model/WebsiteSettings.h"
#include "model/WorkerSlot.h"

namespace corvane {

// Connect and read time-out in seconds for a TIMEOUT setting: the setting within 1..120, else 5.
int EffectiveTimeoutSeconds(std::int32_t timeoutSetting);

// Runs the fetch of slot.uri. The caller sets slot.finished afterwards. An address that `folder`
// serves is read from disk (large bodies within `budget`), any other file: URI is answered as outside
// the site; neither sends a request.
void RunFetch(WorkerSlot& slot, HttpClient& client, const WebsiteSettings& settings, const SiteFolder* folder = nullptr,
              BodyBudget* budget = nullptr);

// The re-check of an unverified link: one GET of slot.uri as a browser, taking status, type and
// declared size as for a HEAD answer; no links, no digest.
void RunRecheck(WorkerSlot& slot, HttpClient& client, const WebsiteSettings& settings);

}  // namespace corvane
