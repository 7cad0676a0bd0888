/*
 * Supplies the English status texts for fetch failures, built once on first call and returned by
 * reference.
 */
#include "model/FetchFailure.h"

namespace corvane {

const FetchFailureTexts& EnglishFetchFailureTexts()
{
    // Entries follow the enum's order, so the two leading empty texts belong to None and Stopped.
    static const FetchFailureTexts texts = {
        u"",
        u"",
        u"Invalid address",
        u"Host name not found",
        u"No connection to the server",
        u"No connection within the time-out",
        u"No answer within the time-out",
        u"Answer cut off: slower than 1 KB/s",
        u"Certificate expired or not yet valid",
        u"Certificate does not match the host name",
        u"Certificate not trusted",
        u"Secure connection (TLS) failed",
        u"Header lines too large",
        u"Connection broke before the answer was complete",
        u"The answer is not HTTP",
    };
    return texts;
}

}  // namespace corvane
