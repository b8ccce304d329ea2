/*
 * Sorts HTTP status numbers into outcomes: 204 is ok, 410 not found, 301 kBadServerResponse.
 */
#include "platform/http.h"

namespace zentu {

Status HttpStatusOutcome(int statusCode) {
    if (statusCode >= 200 && statusCode < 300) return Status::Ok();
    if (statusCode == 404 || statusCode == 410) return Status::NotFound();
    return Status(http_err::kBadServerResponse);
}

}  // namespace zentu
