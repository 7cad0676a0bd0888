// Why a request got no response. A fetch worker reports it in its slot; the crawl turns it into the
// status text of the record, so that a page without a status code still says what went wrong.
// Plain values; safe on any thread.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace corvane {

enum class FetchFailure {
    None,        // a response came
    Stopped,     // the crawl was stopped or cancelled; nothing to tell
    BadAddress,  // not an http or https URI, or a host name that cannot be sent
    HostNotFound,
    NoConnection,        // refused or unreachable
    ConnectTimeOut,      // no connection, TLS handshake included, within the time-out
    ReadTimeOut,         // no byte for the time-out
    TooSlow,             // the answer kept coming, but below the lowest rate
    CertificateExpired,  // expired or not yet valid
    CertificateNameMismatch,
    CertificateUntrusted,
    TlsFailed,  // any other failure of the secure connection
    HeadersTooLarge,
    ConnectionBroken,  // the connection ended before the answer was complete
    NotHttp,           // the server answered with something that is not HTTP
};

inline constexpr std::size_t kFetchFailureCount = std::size_t(FetchFailure::NotHttp) + 1;

// One text per failure, indexed by its value; None and Stopped have empty texts.
using FetchFailureTexts = std::array<std::u16string, kFetchFailureCount>;

// The English texts, for a crawl whose caller brings no language table.
const FetchFailureTexts& EnglishFetchFailureTexts();

}  // namespace corvane
