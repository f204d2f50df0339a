/*
 * Reads a compound document's header, FAT, directory and root element list at construction. The
 * mini FAT and mini stream are read only when a stream below the size cutoff is first opened.
 * Every chain goes through FollowChain, which checks each sector number against a limit and a
 * visited set and reports the file offset of the link that held a bad value. Opening a stream
 * turns its chain into byte extents of the source, merged where sectors touch.
 */
#include "workbook/compoundfile.h"

#include <algorithm>
#include <cstring>

#include "workbook/littleendian.h"

namespace sp {

namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr uint32_t kHeaderFatEntries = 109;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint32_t kEntrySize = 128;
constexpr uint64_t kUnknownLength = UINT64_MAX;

[[noreturn]] void Fail(const std::string& what, TReadFaultKind kind, uint64_t offset) {
  throw ECompoundError("Damaged compound document: " + what, kind, static_cast<int64_t>(offset));
}

std::string Num(uint64_t n) { return std::to_string(n); }

// Upper-cases ASCII letters and the Latin-1 letters 0xE0 to 0xFE except 0xF7, so names in that
// range compare case-blind; other characters compare as they are.
char16_t FoldCase(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  return c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

uint64_t CeilDiv(uint64_t a, uint64_t b) { return a / b + (a % b != 0); }

// Appends bytes [sourceOffset, +length) of the source as the stream's next
// part, merging with the previous extent when they touch.
void AppendExtent(std::vector<TCompoundExtent>& extents, uint64_t sourceOffset, uint64_t length) {
  if (!extents.empty()) {
    TCompoundExtent& last = extents.back();
    // For example, sectors 3 and 4 of a file with 512-byte sectors lie at 2048 and 2560, so the
    // second 512 bytes extend the first extent to 1024.
    if (last.sourceOffset + last.length == sourceOffset) {
      last.length += length;
      return;
    }
  }
  const uint64_t streamOffset = extents.empty() ? 0 : extents.back().streamOffset + extents.back().length;
  extents.push_back({sourceOffset, streamOffset, length});
}

}  // namespace

bool TCompoundFile::HasSignature(TStream& source) {
  uint8_t head[sizeof kSignature];
  // Resetting before the read checks offset 0 whatever the caller's position; resetting after lets
  // the caller read from the start. A source shorter than eight bytes gives false.
  source.SetPosition(0);
  const int64_t got = source.Read(head, sizeof head);
  source.SetPosition(0);
  return got == static_cast<int64_t>(sizeof head) && std::memcmp(head, kSignature, sizeof head) == 0;
}

TCompoundFile::TCompoundFile(std::shared_ptr<TStream> source) : source_(std::move(source)) {
  const int64_t size = source_->Size();
  fileSize_ = size > 0 ? static_cast<uint64_t>(size) : 0;
  // Each step needs the one before: the header yields the sector size and the FAT sector list, the
  // FAT links the directory chain, and the directory holds the root's tree.
  ReadHeader();
  ReadFat();
  ReadDirectory();
  ListRootElements();
}

TCompoundFile::~TCompoundFile() = default;

void TCompoundFile::ReadSector(uint32_t sector, void* buffer) const {
  // Sector n starts at (n + 1) * sectorSize_ because the first sector-sized block holds the
  // header; with 512-byte sectors, sector 0 lies at 512.
  const uint64_t offset = (static_cast<uint64_t>(sector) + 1) * sectorSize_;
  // The last sector of a file may be cut short; its missing bytes read as 0.
  const uint64_t present = offset < fileSize_ ? std::min<uint64_t>(sectorSize_, fileSize_ - offset) : 0;
  std::memset(buffer, 0, sectorSize_);
  source_->SetPosition(static_cast<int64_t>(offset));
  source_->ReadBuffer(buffer, static_cast<int64_t>(present));
}

void TCompoundFile::ReadHeader() {
  uint8_t h[512];
  if (fileSize_ < sizeof h)
    throw ECompoundError("The file is not a compound document (shorter than its header)", TReadFaultKind::NotThisFormat,
                         static_cast<int64_t>(fileSize_));
  source_->SetPosition(0);
  source_->ReadBuffer(h, sizeof h);
  if (std::memcmp(h, kSignature, sizeof kSignature) != 0)
    throw ECompoundError("The file is not a compound document (no signature at offset 0)",
                         TReadFaultKind::NotThisFormat, 0);
  if (Le16(h + 28) != 0xFFFE) Fail("unknown byte order mark at offset 28", TReadFaultKind::BadValue, 28);
  const uint16_t shift = Le16(h + 30);
  // Only 512- and 4096-byte sectors are read, and the mini sector must be 2^6 = 64 bytes, matching
  // kMiniSectorSize.
  if (shift != 9 && shift != 12) Fail("unsupported sector size 2^" + Num(shift) + " at offset 30", TReadFaultKind::BadValue, 30);
  if (Le16(h + 32) != 6) Fail("unsupported mini sector size 2^" + Num(Le16(h + 32)) + " at offset 32", TReadFaultKind::BadValue, 32);
  sectorSize_ = 1u << shift;
  if (fileSize_ < sectorSize_) Fail("the file ends inside its " + Num(sectorSize_) + "-byte header", TReadFaultKind::Truncated, fileSize_);
  // Counts the sectors that start after the header, including a cut-short last one; for example, a
  // 2000-byte file with 512-byte sectors has ceil(1488 / 512) = 3.
  sectorCount_ = CeilDiv(fileSize_ - sectorSize_, sectorSize_);

  const uint32_t fatCount = Le32(h + 44);
  firstDirectorySector_ = Le32(h + 48);
  miniCutoff_ = Le32(h + 56);
  firstMiniFatSector_ = Le32(h + 60);
  miniFatSectorCount_ = Le32(h + 64);
  uint32_t difatSector = Le32(h + 68);
  // Bounding the count by the file's sectors also bounds the reserve below and the size of the
  // FAT.
  if (fatCount > sectorCount_)
    Fail("the header claims " + Num(fatCount) + " FAT sectors, the file has " + Num(sectorCount_) + " sectors",
         TReadFaultKind::BadValue, 44);

  fatSectors_.reserve(fatCount);
  for (uint32_t i = 0; i < std::min(fatCount, kHeaderFatEntries); ++i) {
    const uint32_t sector = Le32(h + 76 + 4 * i);
    if (sector >= sectorCount_)
      Fail("FAT sector " + Num(sector) + " outside the file (header offset " + Num(76 + 4 * i) + ")",
           TReadFaultKind::BadLink, 76 + 4 * i);
    fatSectors_.push_back(sector);
  }
  // The FAT sectors beyond the header's 109 are listed in the DIFAT chain.
  std::vector<uint8_t> block(sectorSize_);
  // Allocated only once a DIFAT sector is reached, one flag per sector, to catch a chain that
  // loops.
  std::vector<bool> visited;
  // Each DIFAT sector holds sectorSize_ / 4 - 1 FAT sector numbers, and its last slot holds the
  // next DIFAT sector; for 512-byte sectors that is 127 numbers plus one link.
  const uint32_t perSector = sectorSize_ / 4 - 1;
  uint64_t difatLink = 68;  // where difatSector was read
  // The loop runs only while FAT sectors are still missing, so the header's DIFAT link is never
  // followed when the header lists them all.
  while (fatSectors_.size() < fatCount) {
    if (difatSector >= sectorCount_)
      Fail("DIFAT sector " + Num(difatSector) + " outside the file", TReadFaultKind::BadLink, difatLink);
    if (visited.empty()) visited.resize(sectorCount_);
    if (visited[difatSector])
      Fail("the DIFAT chain loops at sector " + Num(difatSector), TReadFaultKind::BadLink, difatLink);
    visited[difatSector] = true;
    ReadSector(difatSector, block.data());
    for (uint32_t j = 0; j < perSector && fatSectors_.size() < fatCount; ++j) {
      const uint32_t sector = Le32(block.data() + 4 * j);
      if (sector >= sectorCount_)
        Fail("FAT sector " + Num(sector) + " outside the file (DIFAT sector " + Num(difatSector) + ")",
             TReadFaultKind::BadLink, SectorOffset(difatSector) + 4 * j);
      fatSectors_.push_back(sector);
    }
    difatLink = SectorOffset(difatSector) + 4 * perSector;
    difatSector = Le32(block.data() + 4 * perSector);
  }
}

std::vector<uint32_t> TCompoundFile::ReadTable(const std::vector<uint32_t>& sectors) const {
  const uint32_t perSector = sectorSize_ / 4;
  std::vector<uint32_t> table(sectors.size() * perSector);
  std::vector<uint8_t> block(sectorSize_);
  for (size_t i = 0; i < sectors.size(); ++i) {
    ReadSector(sectors[i], block.data());
    for (uint32_t j = 0; j < perSector; ++j) table[i * perSector + j] = Le32(block.data() + 4 * j);
  }
  return table;
}

void TCompoundFile::ReadFat() { fat_ = ReadTable(fatSectors_); }

std::vector<uint32_t> TCompoundFile::FollowChain(uint32_t start, uint64_t startOffset, uint64_t neededSectors,
                                                 const std::vector<uint32_t>& table,
                                                 const std::vector<uint32_t>& tableSectors, uint64_t limit,
                                                 const char* what) const {
  std::vector<uint32_t> chain;
  if (neededSectors == 0) return chain;
  // Clamping to the table keeps table[sector] in range and sizes `visited` and the reserve by the
  // document, not by the claimed length.
  limit = std::min<uint64_t>(limit, table.size());
  chain.reserve(static_cast<size_t>(std::min(neededSectors, limit)));
  std::vector<bool> visited(static_cast<size_t>(limit));
  const uint32_t perSector = sectorSize_ / 4;
  uint32_t sector = start;
  uint64_t link = startOffset;  // where `sector` was read
  while (chain.size() < neededSectors) {
    // With kUnknownLength the loop ends only at the end-of-chain mark or a fault, and the visited
    // flags bound it to `limit` sectors.
    if (sector == kEndOfChain && neededSectors == kUnknownLength) break;
    if (sector == kEndOfChain)
      Fail(std::string("the chain of the ") + what + " ends after " + Num(chain.size()) + " of " +
               Num(neededSectors) + " sectors",
           TReadFaultKind::BadLink, link);
    if (sector >= limit)
      Fail(std::string("the chain of the ") + what + " leaves the file at sector " + Num(sector),
           TReadFaultKind::BadLink, link);
    if (visited[sector])
      Fail(std::string("the chain of the ") + what + " loops at sector " + Num(sector), TReadFaultKind::BadLink, link);
    visited[sector] = true;
    chain.push_back(sector);
    // Finds the table entry just consulted, for the next fault's offset; for example, sector 300
    // with 512-byte sectors is entry 44 of the third table sector, 176 bytes into it.
    link = SectorOffset(tableSectors[sector / perSector]) + 4 * (sector % perSector);
    sector = table[sector];
  }
  return chain;
}

void TCompoundFile::ReadDirectory() {
  // The directory's length is unknown, so its chain runs to the end-of-chain mark; its start was
  // read at header offset 48.
  const std::vector<uint32_t> chain =
      FollowChain(firstDirectorySector_, 48, kUnknownLength, fat_, fatSectors_, sectorCount_, "directory");
  if (chain.empty()) Fail("the directory is empty", TReadFaultKind::BadLink, 48);
  // Entries are 128 bytes each, so four fit in a 512-byte sector and 32 in a 4096-byte one.
  const uint32_t perSector = sectorSize_ / kEntrySize;
  directory_.resize(chain.size() * perSector);
  std::vector<uint8_t> block(sectorSize_);
  for (size_t s = 0; s < chain.size(); ++s) {
    ReadSector(chain[s], block.data());
    for (uint32_t k = 0; k < perSector; ++k) {
      const uint8_t* e = block.data() + k * kEntrySize;
      DirectoryEntry& entry = directory_[s * perSector + k];
      entry.offset = SectorOffset(chain[s]) + k * kEntrySize;
      // The length field at 64 counts bytes, so halving gives characters, capped at the 32 that
      // the 64-byte name field holds; the copy also stops at the first zero.
      const size_t chars = std::min<size_t>(Le16(e + 64) / 2, 32);
      for (size_t i = 0; i < chars; ++i) {
        const char16_t c = static_cast<char16_t>(Le16(e + 2 * i));
        if (c == 0) break;
        entry.name.push_back(c);
      }
      entry.type = e[66];
      entry.left = Le32(e + 68);
      entry.right = Le32(e + 72);
      entry.child = Le32(e + 76);
      entry.start = Le32(e + 116);
      // Version 3 documents leave the upper half of the size undefined.
      entry.size = sectorSize_ == 512 ? Le32(e + 120) : Le64(e + 120);
    }
  }
  // Entry 0 must be the root (type 5), because later steps take the root's child, start and size
  // from it.
  if (directory_[0].type != 5)
    Fail("the first directory entry is not the root entry", TReadFaultKind::BadValue, directory_[0].offset + 66);
}

void TCompoundFile::ListRootElements() {
  // In-order walk of the root's sibling tree, without recursion; a node met
  // twice means the links loop.
  std::vector<bool> visited(directory_.size());
  std::vector<uint32_t> stack;
  uint32_t node = directory_[0].child;
  uint64_t link = directory_[0].offset + 76;  // where `node` was read
  while (node != kNoStream || !stack.empty()) {
    while (node != kNoStream) {
      if (node >= directory_.size())
        Fail("directory link to entry " + Num(node) + " outside the directory", TReadFaultKind::BadLink, link);
      // Entry 0 is the root, so a sibling link back to it also counts as a loop.
      if (visited[node] || node == 0)
        Fail("the directory tree loops at entry " + Num(node), TReadFaultKind::BadLink, link);
      visited[node] = true;
      stack.push_back(node);
      link = directory_[node].offset + 68;
      node = directory_[node].left;
    }
    node = stack.back();
    stack.pop_back();
    const DirectoryEntry& entry = directory_[node];
    // Only storages (1) and streams (2) are listed; unused entries and other types are passed
    // over.
    if (entry.type == 1 || entry.type == 2) {
      const auto type = static_cast<TCompoundElementType>(entry.type);
      rootElements_.push_back({entry.name, type, type == TCompoundElementType::Stream ? entry.size : 0});
      rootChildIds_.push_back(node);
    }
    // After a node is listed, the walk continues into its right subtree; a root child B with left
    // A and right C yields A, B, C.
    link = entry.offset + 72;
    node = entry.right;
  }
}

void TCompoundFile::LoadMiniStructures() {
  if (miniLoaded_) return;
  const DirectoryEntry& root = directory_[0];
  // Checking the size against the file first means the needed sector count can never exceed the
  // file's sectors.
  if (root.size > sectorCount_ * sectorSize_)
    Fail("the mini stream's size " + Num(root.size) + " exceeds the file", TReadFaultKind::BadValue, root.offset + 120);
  miniStreamSectors_ = FollowChain(root.start, root.offset + 116, CeilDiv(root.size, sectorSize_), fat_, fatSectors_,
                                   sectorCount_, "mini stream");
  // A mini FAT count of zero gives an empty chain and so an empty table. Otherwise the chain is
  // followed to the end mark, and the count itself is not used further.
  const uint64_t fatLength = miniFatSectorCount_ == 0 ? 0 : kUnknownLength;
  miniFatSectors_ = FollowChain(firstMiniFatSector_, 60, fatLength, fat_, fatSectors_, sectorCount_, "mini FAT");
  miniFat_ = ReadTable(miniFatSectors_);
  miniLoaded_ = true;
}

std::vector<TCompoundExtent> TCompoundFile::StreamExtents(const DirectoryEntry& entry) {
  std::vector<TCompoundExtent> extents;
  const uint64_t size = entry.size;
  const std::string name = "stream of entry " + Num(&entry - directory_.data());
  // Streams of at least miniCutoff_ bytes lie in regular sectors; smaller ones lie in 64-byte mini
  // sectors inside the mini stream.
  if (size >= miniCutoff_) {
    if (size > sectorCount_ * sectorSize_)
      Fail("the size " + Num(size) + " of the " + name + " exceeds the file", TReadFaultKind::BadValue, entry.offset + 120);
    const std::vector<uint32_t> chain = FollowChain(entry.start, entry.offset + 116, CeilDiv(size, sectorSize_), fat_,
                                                    fatSectors_, sectorCount_, name.c_str());
    for (size_t i = 0; i < chain.size(); ++i) {
      const uint64_t offset = SectorOffset(chain[i]);
      // Every sector is full except the last; for example, a 5000-byte stream with 512-byte
      // sectors takes 10 sectors, the last giving 5000 - 4608 = 392 bytes.
      const uint64_t length = std::min<uint64_t>(sectorSize_, size - i * sectorSize_);
      // A cut-short last sector cannot supply a stream's bytes, so here it raises rather than
      // reading as zeros as in ReadSector.
      if (offset + length > fileSize_)
        Fail("the " + name + " reaches beyond the end of the file", TReadFaultKind::Truncated, fileSize_);
      AppendExtent(extents, offset, length);
    }
    return extents;
  }
  LoadMiniStructures();
  const uint64_t miniSize = directory_[0].size;
  const std::vector<uint32_t> chain = FollowChain(entry.start, entry.offset + 116, CeilDiv(size, kMiniSectorSize), miniFat_,
                                                  miniFatSectors_, CeilDiv(miniSize, kMiniSectorSize), name.c_str());
  for (size_t i = 0; i < chain.size(); ++i) {
    const uint64_t inMini = static_cast<uint64_t>(chain[i]) * kMiniSectorSize;
    const uint64_t length = std::min<uint64_t>(kMiniSectorSize, size - i * kMiniSectorSize);
    // Passing this check also keeps the index into miniStreamSectors_ in range, since that chain
    // covers ceil(miniSize / sectorSize_) sectors.
    if (inMini + length > miniSize)
      Fail("the " + name + " reaches beyond the mini stream", TReadFaultKind::BadValue, entry.offset + 120);
    // For example, mini sector 9 starts 576 bytes into the mini stream, which with 512-byte
    // sectors is 64 bytes into its second regular sector.
    const uint64_t offset = (static_cast<uint64_t>(miniStreamSectors_[inMini / sectorSize_]) + 1) * sectorSize_ +
                            inMini % sectorSize_;
    if (offset + length > fileSize_)
      Fail("the " + name + " reaches beyond the end of the file", TReadFaultKind::Truncated, fileSize_);
    AppendExtent(extents, offset, length);
  }
  return extents;
}

std::unique_ptr<TStream> TCompoundFile::OpenStream(std::u16string_view name) {
  for (size_t i = 0; i < rootElements_.size(); ++i) {
    // Storages of the same name are passed over, and the first matching stream wins.
    if (rootElements_[i].Type != TCompoundElementType::Stream || !SameName(rootElements_[i].Name, name)) continue;
    const DirectoryEntry& entry = directory_[rootChildIds_[i]];
    return std::make_unique<TCompoundStream>(source_, StreamExtents(entry), entry.size);
  }
  return nullptr;
}

}  // namespace sp
