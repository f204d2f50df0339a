// The floor under any BIFF reader: opens a workbook's stream (the compound
// document's "Workbook" or "Book" stream, else the file itself) and walks
// every record header, skipping the bodies. run.sh sets xlsdump beside it.
// Usage: record_walk FILE
#include <fcntl.h>

#include <cstdio>
#include <memory>

#include "workbook/compoundfile.h"
#include "workbook/recordinput.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: record_walk FILE\n");
    return 2;
  }
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  auto file = std::make_shared<sp::THandleStream>(fd);
  std::unique_ptr<sp::TCompoundFile> document;
  std::unique_ptr<sp::TStream> stream;
  if (sp::TCompoundFile::HasSignature(*file)) {
    document = std::make_unique<sp::TCompoundFile>(file);
    stream = document->OpenStream(u"Workbook");
    if (!stream) stream = document->OpenStream(u"Book");
    if (!stream) return 1;
  }
  sp::TRecordInput input(stream ? *stream : *file);
  uint64_t records = 0;
  sp::TRecordHeader header;
  while (input.ReadHeader(header)) {
    input.Skip(header.Length);
    ++records;
  }
  std::printf("%llu records, %llu bytes\n", static_cast<unsigned long long>(records),
              static_cast<unsigned long long>(input.Position()));
  return 0;
}
