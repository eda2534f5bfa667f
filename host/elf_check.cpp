/*
 * Opens a file and checks, from its ELF header and program headers, that it is a 64-bit
 * little-endian shared object for the machine this build targets and that its header tables and
 * loaded segments lie within the file's size. The first problem found is returned as a message
 * naming the file; an empty string means none. Reads go through pread at explicit offsets, so no
 * step depends on the descriptor's position.
 */
#include "host/elf_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "presets/byte_reader.h"

namespace {

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
constexpr const char* kMachineName = "x86-64";
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
constexpr const char* kMachineName = "AArch64";
#else
#error "velora-host knows the ELF machine of x86-64 and AArch64 builds only"
#endif

// Reader copies fields raw into native integers, so only a little-endian host reads the
// little-endian files that pass the data check correctly.
static_assert(std::endian::native == std::endian::little, "ELF fields are read little-endian");

// Reads count bytes at offset, or fewer at the end of the file.
bool readAt(int fd, uint64_t offset, size_t count, std::vector<uint8_t>& out) {
  out.assign(count, 0);
  size_t got = 0;
  while (got < count) {
    // pread leaves the file offset alone; EINTR retries, and 0 (end of file) or an error stops
    // with what was read so far.
    const ssize_t n = pread(fd, out.data() + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // Trimmed to what was read, so a short header still lets the caller test its magic bytes.
  out.resize(got);
  return got == count;
}

// A table of count entries of entrySize bytes at offset lies within size.
bool tableFits(uint64_t offset, uint64_t count, uint64_t entrySize, uint64_t size) {
  // Dividing rather than multiplying keeps count × entrySize from overflowing: with size 1000,
  // offset 900 and count 4, entries of up to 25 bytes fit.
  if (offset > size) return false;
  return count == 0 || entrySize <= (size - offset) / count;
}

struct Reader {
  explicit Reader(const std::vector<uint8_t>& bytes) : in(bytes.data(), bytes.size()) {}
  template <typename T>
  T get() {
    T value{};
    in.bytes(&value, sizeof value);  // fits: the caller read whole headers
    return value;
  }
  ByteReader in;
};

std::string check(int fd, const std::string& path, uint64_t size) {
  const std::string name = "'" + path + "'";
  if (size == 0) return name + " is empty";
  std::vector<uint8_t> header;
  // A file too short for a whole header but starting with the ELF magic is reported as cut short;
  // otherwise as not ELF at all.
  if (!readAt(fd, 0, sizeof(Elf64_Ehdr), header)) {
    if (header.size() >= SELFMAG && std::memcmp(header.data(), ELFMAG, SELFMAG) == 0)
      return name + " is cut short: its ELF header is incomplete";
    return name + " is not a plug-in: it is not an ELF shared object";
  }
  if (std::memcmp(header.data(), ELFMAG, SELFMAG) != 0)
    return name + " is not a plug-in: it is not an ELF shared object";
  if (header[EI_CLASS] != ELFCLASS64)
    return name + " is a 32-bit ELF file; velora-host loads 64-bit " + kMachineName +
           " plug-ins";
  if (header[EI_DATA] != ELFDATA2LSB)
    return name + " is a big-endian ELF file; velora-host loads " + kMachineName + " plug-ins";

  Reader r(header);
  r.in.skip(EI_NIDENT);
  const auto type = r.get<uint16_t>();
  const auto machine = r.get<uint16_t>();
  // Offsets follow the Elf64_Ehdr layout field by field; each skip must keep its exact size or
  // every later field shifts.
  r.in.skip(sizeof(uint32_t) + sizeof(uint64_t));  // e_version, e_entry
  const auto phoff = r.get<uint64_t>();
  const auto shoff = r.get<uint64_t>();
  r.in.skip(sizeof(uint32_t) + sizeof(uint16_t));  // e_flags, e_ehsize
  const auto phentsize = r.get<uint16_t>();
  const auto phnum = r.get<uint16_t>();
  const auto shentsize = r.get<uint16_t>();
  const auto shnum = r.get<uint16_t>();

  if (machine != kMachine)
    return name + " is built for another machine (ELF machine " + std::to_string(machine) +
           "); velora-host loads " + kMachineName + " plug-ins";
  if (type != ET_DYN)
    return name + " is not a plug-in: it is not a shared object (ELF type " +
           std::to_string(type) + ")";
  // An entry size below Elf64_Phdr's would let the loop below read fields past the end of each
  // entry.
  if (phnum == 0 || phentsize < sizeof(Elf64_Phdr))
    return name + " is not a plug-in: it has no program headers";
  const std::string cut = name + " is cut short (" + std::to_string(size) + " bytes): ";
  if (!tableFits(phoff, phnum, phentsize, size)) return cut + "its program headers end past it";
  if (shnum != 0 && !tableFits(shoff, shnum, shentsize, size))
    return cut + "its section headers end past it";

  std::vector<uint8_t> table;
  // The table's length was already bounded by the file size, so a short read here means the read
  // failed or the file shrank.
  if (!readAt(fd, phoff, static_cast<size_t>(phnum) * phentsize, table))
    return cut + "its program headers end past it";
  for (uint16_t i = 0; i < phnum; ++i) {
    Reader p(table);
    // A fresh Reader per entry, skipped by i × phentsize, steps by the declared entry size, which
    // may exceed Elf64_Phdr's.
    p.in.skip(static_cast<size_t>(i) * phentsize);
    const auto segmentType = p.get<uint32_t>();
    p.in.skip(sizeof(uint32_t));  // p_flags
    const auto offset = p.get<uint64_t>();
    p.in.skip(2 * sizeof(uint64_t));  // p_vaddr, p_paddr
    const auto fileSize = p.get<uint64_t>();
    // Only PT_LOAD segments are mapped from the file; their offset plus file size is checked as
    // one entry of fileSize bytes.
    if (segmentType == PT_LOAD && !tableFits(offset, 1, fileSize, size))
      return cut + "a segment it loads ends past it";
  }
  return {};
}

}  // namespace

std::string elfSharedObjectProblem(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot open '" + path + "': " + std::strerror(errno);
  // fstat on the open descriptor examines the very file that will be checked, and close runs on
  // every path below.
  struct stat info {};
  std::string problem;
  if (fstat(fd, &info) != 0)
    problem = "cannot read '" + path + "': " + std::strerror(errno);
  else if (!S_ISREG(info.st_mode))
    problem = "'" + path + "' is not a plug-in: it is not a file";
  else
    problem = check(fd, path, static_cast<uint64_t>(info.st_size));
  ::close(fd);
  return problem;
}
