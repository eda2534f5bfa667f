#include "platform/file_attributes.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

struct AclDeleter {
  void operator()(void* acl) const { acl_free(acl); }
};
using AclPtr = std::unique_ptr<std::remove_pointer_t<acl_t>, AclDeleter>;

// The permission bits of entry (ACL_READ | ACL_WRITE | ACL_EXECUTE as 4 2 1).
mode_t permissionsOf(acl_entry_t entry) {
  acl_permset_t set = nullptr;
  if (acl_get_permset(entry, &set) != 0) return 0;
  return static_cast<mode_t>((acl_get_perm(set, ACL_READ) == 1 ? 4 : 0) |
                             (acl_get_perm(set, ACL_WRITE) == 1 ? 2 : 0) |
                             (acl_get_perm(set, ACL_EXECUTE) == 1 ? 1 : 0));
}

acl_entry_t entryOf(acl_t acl, acl_tag_t wanted) {
  acl_entry_t entry = nullptr;
  for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
       which = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    if (acl_get_tag_type(entry, &tag) == 0 && tag == wanted) return entry;
  }
  return nullptr;
}

// The mode to set before the ACL.  With named entries the group bits show
// the ACL's mask, not what the owning group may do: alone (where the ACL
// cannot be set) they would give the group the mask's access.
mode_t modeWithoutAcl(mode_t mode, acl_t acl) {
  const acl_entry_t mask = acl ? entryOf(acl, ACL_MASK) : nullptr;
  const acl_entry_t group = acl ? entryOf(acl, ACL_GROUP_OBJ) : nullptr;
  if (!mask || !group) return mode;
  return (mode & ~S_IRWXG) | ((permissionsOf(group) & permissionsOf(mask)) << 3);
}

void carryUserAttributes(int oldFd, int fd) {
  const ssize_t size = ::flistxattr(oldFd, nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(static_cast<size_t>(size));
  const ssize_t listed = ::flistxattr(oldFd, names.data(), names.size());
  if (listed <= 0) return;
  std::vector<char> value;
  for (size_t at = 0; at < static_cast<size_t>(listed);) {
    const std::string_view name(names.data() + at);
    at += name.size() + 1;
    // Other name spaces belong to the system (ACLs, security labels).
    if (name.substr(0, 5) != "user.") continue;
    const std::string key(name);
    const ssize_t length = ::fgetxattr(oldFd, key.c_str(), nullptr, 0);
    if (length < 0) continue;
    value.resize(static_cast<size_t>(length));
    const ssize_t got = ::fgetxattr(oldFd, key.c_str(), value.data(), value.size());
    if (got >= 0) ::fsetxattr(fd, key.c_str(), value.data(), static_cast<size_t>(got), 0);
  }
}

}  // namespace

bool carryOwner(const struct stat& old, int fd) {
  // The owner goes first: a change of owner clears set-ID bits, which the
  // mode then sets again.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int grouped = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  struct stat now {};
  return ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
}

void carryAttributes(int oldFd, const struct stat& old, int fd) {
  // Null where the file system keeps no ACLs: then the bits are all.
  AclPtr acl(acl_get_fd(oldFd));
  ::fchmod(fd, modeWithoutAcl(old.st_mode & 07777, acl.get()));
  // Set even when it holds no more than the bits: it replaces any that the
  // folder's default ACL gave the new file.
  if (acl) acl_set_fd(fd, acl.get());
  carryUserAttributes(oldFd, fd);
}
