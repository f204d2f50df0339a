// The zip container of .xlsx and .ods workbooks, read through libzip.
//
// A part is handed out in pieces as it is inflated, so no part is held whole.
// The archive is untrusted: a part may unpack to at most kMaxPartSize bytes,
// all parts read from one archive together to at most kMaxArchiveUnpacked
// (a workbook that names one part many times reads it many times), and once
// more than kRatioGrace bytes of a part came out, to at most kMaxRatio times
// its packed size. Each limit ends the read with ESpreadSheetError; so do a
// missing part, a damaged or encrypted entry and a file that is no zip.
// Their kinds: TooLarge at the unpacked offset in the part where the limit
// was passed; BadZip for a file that is no zip (no offset: libzip gives
// none) and for an entry that cannot be inflated, at the unpacked offset
// where it failed; MissingPart without offset. Part names the entry.
// Part names are compared without regard to letter case, as the packaging
// conventions of both formats ask.
//
// Not thread-safe; one archive is read by one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "support/progress.h"

#include "platform/stream.h"

typedef struct zip zip_t;

namespace sp {

class TZipArchive {
 public:
  static constexpr uint64_t kMaxPartSize = uint64_t{1} << 30;
  static constexpr uint64_t kMaxArchiveUnpacked = uint64_t{2} << 30;
  static constexpr uint64_t kMaxRatio = 200;
  static constexpr uint64_t kRatioGrace = uint64_t{16} << 20;

  // Whether the stream starts with a zip entry's signature; the position is
  // left where it was.
  static bool HasSignature(TStream& stream);

  // Takes the descriptor over (closed with the archive, or at once when the
  // file is no zip archive).
  explicit TZipArchive(int fd);
  // The archive in memory.
  explicit TZipArchive(std::string bytes);
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  // From now on reports to `sink` (may be null) the packed bytes of the
  // parts read, of the packed bytes of all parts; CompleteProgress passes the
  // total when the reader is done (parts it never reads, such as images,
  // count then). The sink must outlive the archive.
  void ReportProgress(IProgress* sink);
  void CompleteProgress();

  bool Contains(std::string_view part) const;
  // Calls `consume` with the part's bytes, piece by piece, in order.
  void ReadPart(std::string_view part, const std::function<void(std::string_view)>& consume);
  // The whole part, when it unpacks to at most `maxSize` bytes; else the
  // first maxSize bytes.
  std::string ReadSmallPart(std::string_view part, size_t maxSize);

 private:
  void ReadPart(std::string_view part, size_t maxSize, const std::function<bool(std::string_view)>& consume);

  std::string bytes_;  // the archive when it is held in memory
  zip_t* zip_ = nullptr;
  uint64_t unpacked_ = 0;
  std::unique_ptr<TProgressReport> progress_;
  uint64_t packedRead_ = 0;  // of the parts read whole
};

}  // namespace sp
