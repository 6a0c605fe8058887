#pragma once

#include <QString>
#include <optional>

// Every address the program requests is built here and nowhere else. Values are percent-encoded;
// for the digits, letters and hex digests the servers exchange, the address is byte for byte the
// plain concatenation. stuPass is the already prepared value (PasswordForRequest); key is a
// request key or, on the survey page, its digest.
namespace qk::net::pages {

// What a second copy of a request would do on the server. A read changes nothing when repeated
// (class lists, points, lesson list, reachability, file checks, the login); a record is the cost
// check, a start or end record or the survey, which the server counts each time it arrives.
enum class RequestKind { Read, Record };

// The kind of an address built here; any other address counts as a record, the safe side.
RequestKind requestKind(const QString& url);

// School's server.
QString stuLogin(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                 const QString& key);
QString classList1(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                   const QString& key);
QString correctionStuLogin(const QString& host, const QString& code, const QString& stuID, const QString& token,
                           const QString& key);
QString classList2(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                   const QString& groupID, const QString& classID, const QString& key);
QString getClassPoint(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                      const QString& classID, const QString& key);
QString movieList(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                  const QString& movieID, const QString& classID, const QString& key);
QString checkPoint(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                   const QString& movieID, const QString& classID, const QString& key);
QString saveStuLoginSchool(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                           const QString& movieID, const QString& classID, const QString& flag, const QString& key);
QString saveStuLogoutSchool(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                            const QString& movieID, const QString& classID, const QString& flag, const QString& key);

// Media server.
QString saveStuLoginMedia(const QString& mediaHost, const QString& stuSN, const QString& movieID,
                          const QString& classID, const QString& flag, const QString& version, const QString& custID,
                          const QString& key);
QString keepSession(const QString& mediaHost, const QString& key);
// groupID absent: the ".mkv" second check, which carries no GroupID= at all.
QString checkFile(const QString& mediaHost, const QString& id, const QString& key, const QString& cust,
                  const std::optional<QString>& groupID);
// folder empty: no folder segment. token is the value after "token=".
QString videoAddress(const QString& mediaHost, const QString& custCode, const QString& folder, const QString& fileName,
                     const QString& token);
QString playerMovie(const QString& mediaHost);
QString saveFeedBack(const QString& mediaHost, const QString& stuSN, int option, const QString& moreText,
                     const QString& custID, const QString& keyDigest, const QString& winVer, const QString& key2);

} // namespace qk::net::pages
