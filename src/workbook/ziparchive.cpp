/*
 * Opens a zip through libzip, either from a descriptor or from bytes kept in `bytes_`, and streams
 * entries in 64 KiB pieces. Reads stop with ESpreadSheetError at the per-part limit, the
 * archive-wide limit or the packing-ratio limit. Progress is measured in packed bytes.
 * ReportProgress sets the total to the compressed sizes of all entries. During a read, the value
 * advanced to is the packed size of earlier reads plus the current part's packed size, scaled by
 * how much of its declared size has come out. `unpacked_` grows across every read of the archive,
 * repeated ones included.
 */
#include "workbook/ziparchive.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "workbook/spreadsheetfile.h"

namespace sp {

namespace {

constexpr size_t kPieceSize = 64 * 1024;

[[noreturn]] void Fail(const std::string& text, TReadFaultKind kind, int64_t offset = kNoOffset,
                       std::string_view part = {}) {
  throw ESpreadSheetError(text, kind, offset, std::string(part));
}

std::string Quoted(std::string_view part) { return "\"" + std::string(part) + "\""; }

// The libzip error is released before throwing, once its text has been copied.
[[noreturn]] void FailOpen(zip_error_t& error) {
  const std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  Fail("File is not a valid zip archive: " + text, TReadFaultKind::BadZip);
}

}  // namespace

bool TZipArchive::HasSignature(TStream& stream) {
  const int64_t at = stream.Position();
  char head[4] = {};
  const int64_t got = stream.Read(head, sizeof head);
  stream.SetPosition(at);
  // The four bytes of a local file header. A stream shorter than four bytes gives false.
  return got == 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

TZipArchive::TZipArchive(int fd) {
  int code = 0;
  zip_ = zip_fdopen(fd, ZIP_RDONLY, &code);
  if (!zip_) {
    // On failure zip_fdopen leaves the descriptor with the caller. This local handle stream holds
    // it while FailOpen throws, so it is closed at once as the header promises.
    THandleStream closesOnReturn(fd);
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    FailOpen(error);
  }
}

TZipArchive::TZipArchive(std::string bytes) : bytes_(std::move(bytes)) {
  zip_error_t error;
  zip_error_init(&error);
  // The buffer source points into `bytes_`, which lives as long as the archive. The 0 flag keeps
  // libzip from freeing it.
  zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
  if (!source) FailOpen(error);
  zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!zip_) {
    // A source that failed to open is still the caller's to free.
    zip_source_free(source);
    FailOpen(error);
  }
  zip_error_fini(&error);
}

TZipArchive::~TZipArchive() {
  // The archive is read-only, so it is discarded rather than written back.
  if (zip_) zip_discard(zip_);
}

void TZipArchive::ReportProgress(IProgress* sink) {
  uint64_t total = 0;
  const zip_int64_t entries = zip_get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_stat_t stat;
    // Entries whose compressed size is unknown add nothing to the total.
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_COMP_SIZE))
      total += stat.comp_size;
  }
  progress_ = std::make_unique<TProgressReport>(sink, total);
  packedRead_ = 0;
}

void TZipArchive::CompleteProgress() {
  if (progress_) progress_->Complete();
}

bool TZipArchive::Contains(std::string_view part) const {
  return zip_name_locate(zip_, std::string(part).c_str(), ZIP_FL_NOCASE) >= 0;
}

void TZipArchive::ReadPart(std::string_view part, const std::function<void(std::string_view)>& consume) {
  ReadPart(part, SIZE_MAX, [&](std::string_view piece) {
    consume(piece);
    return true;
  });
}

std::string TZipArchive::ReadSmallPart(std::string_view part, size_t maxSize) {
  std::string bytes;
  ReadPart(part, maxSize, [&](std::string_view piece) {
    // Appends only what still fits and returns false once full, which ends the read. With maxSize
    // 100, the first fread already asks for only 100 bytes.
    bytes.append(piece.substr(0, maxSize - bytes.size()));
    return bytes.size() < maxSize;
  });
  return bytes;
}

void TZipArchive::ReadPart(std::string_view part, size_t maxSize, const std::function<bool(std::string_view)>& consume) {
  const zip_int64_t index = zip_name_locate(zip_, std::string(part).c_str(), ZIP_FL_NOCASE);
  if (index < 0) Fail("Workbook part " + Quoted(part) + " is missing", TReadFaultKind::MissingPart, kNoOffset, part);
  zip_stat_t stat;
  zip_stat_init(&stat);
  const bool known = zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) == 0;
  // An unknown packed size counts as 0. With 0, the ratio check below fails the read as soon as
  // the part passes kRatioGrace.
  const uint64_t packed = known && (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
  // The declared size only spreads the part's packed bytes over its pieces.
  const uint64_t declared = known && (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
  // The destructor adds the part's whole packed size to `packedRead_` on every way out: end of
  // data, consumer stop or exception. The next part's progress then starts after this one.
  struct TPartDone {
    TZipArchive& archive;
    uint64_t packed;
    ~TPartDone() { archive.packedRead_ += packed; }
  } partDone{*this, packed};
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0),
                                                        zip_fclose);
  if (!file) Fail("Workbook part " + Quoted(part) + " cannot be read: " + zip_strerror(zip_), TReadFaultKind::BadZip, 0, part);
  std::vector<char> piece(kPieceSize);
  uint64_t unpacked = 0;
  for (;;) {
    // `want` is the piece size capped by what is left under maxSize. With SIZE_MAX there is in
    // effect no cap.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kPieceSize, maxSize - std::min<uint64_t>(maxSize, unpacked)));
    if (want == 0) return;
    const zip_int64_t got = zip_fread(file.get(), piece.data(), want);
    if (got < 0)
      Fail("Workbook part " + Quoted(part) + " cannot be read: " + zip_file_strerror(file.get()), TReadFaultKind::BadZip,
           static_cast<int64_t>(unpacked), part);
    if (got == 0) return;
    unpacked += static_cast<uint64_t>(got);
    unpacked_ += static_cast<uint64_t>(got);
    if (unpacked > kMaxPartSize || unpacked_ > kMaxArchiveUnpacked)
      Fail("Workbook part " + Quoted(part) + " unpacks to more than a workbook may hold", TReadFaultKind::TooLarge,
           static_cast<int64_t>(unpacked), part);
    // For a part packed to 100 KiB, the read fails once more than 16 MiB came out and unpacked /
    // 200 exceeds 102400, that is, from 20480200 bytes on.
    if (unpacked > kRatioGrace && unpacked / kMaxRatio > packed)
      Fail("Workbook part " + Quoted(part) + " is packed too densely for a workbook", TReadFaultKind::TooLarge,
           static_cast<int64_t>(unpacked), part);
    // For example, packed 1000 and declared 4000: after 1000 bytes out, progress reaches
    // packedRead_ + 250. The min keeps a part that outgrows its declared size from passing its
    // packed size.
    if (progress_ && declared > 0)
      progress_->Advance(packedRead_ + static_cast<uint64_t>(static_cast<double>(packed) *
                                                             std::min(1.0, static_cast<double>(unpacked) / declared)));
    if (!consume(std::string_view(piece.data(), static_cast<size_t>(got)))) return;
  }
}

}  // namespace sp
