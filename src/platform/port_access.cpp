#include "platform/port_access.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace korvex {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kReadWrite = 06;  // the read and write bits of one class

// POSIX access ACL as the kernel stores it: a version word, then (tag, permissions, id) entries.
constexpr uint16_t kAclUser = 0x02;
constexpr uint16_t kAclMask = 0x10;

bool AclGrantsUser(const std::string& path, uid_t uid) {
  uint8_t acl[1024];
  const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", acl, sizeof acl);
  if (size < 4) return false;
  bool entry = false;
  unsigned mask = kReadWrite;
  for (ssize_t at = 4; at + 8 <= size; at += 8) {
    uint16_t tag, perm;
    uint32_t id;
    std::memcpy(&tag, acl + at, 2);
    std::memcpy(&perm, acl + at + 2, 2);
    std::memcpy(&id, acl + at + 4, 4);
    if (tag == kAclUser && id == uid) entry = (perm & kReadWrite) == kReadWrite;
    if (tag == kAclMask) mask = perm;
  }
  return entry && (mask & kReadWrite) == kReadWrite;
}

bool InGroup(gid_t gid) {
  if (::getegid() == gid) return true;
  gid_t groups[256];
  const int count = ::getgroups(256, groups);
  for (int i = 0; i < count; ++i)
    if (groups[i] == gid) return true;
  return false;
}

}  // namespace

PortAccess CheckPortAccess(const std::string& portPath) {
  PortAccess access;
  struct stat info {};
  if (::stat(portPath.c_str(), &info) != 0) {
    access.right = AccessRight::NoDevice;
    return access;
  }
  access.mode = info.st_mode & 0777;
  const group* owner = ::getgrgid(info.st_gid);
  access.group = owner ? owner->gr_name : std::to_string(info.st_gid);
  const uid_t uid = ::geteuid();
  if (uid == 0)
    access.right = AccessRight::Root;
  else if (info.st_uid == uid && ((access.mode >> 6) & kReadWrite) == kReadWrite)
    access.right = AccessRight::Owner;
  else if (AclGrantsUser(portPath, uid))
    access.right = AccessRight::Acl;
  else if (InGroup(info.st_gid) && ((access.mode >> 3) & kReadWrite) == kReadWrite)
    access.right = AccessRight::Group;
  else if ((access.mode & kReadWrite) == kReadWrite)
    access.right = AccessRight::Others;
  return access;
}

std::string UdevRoot() {
  const char* root = std::getenv("KORVEX_UDEV_ROOT");
  return root && root[0] ? root : "/";
}

std::optional<std::vector<std::string>> UdevProperties(const std::string& portPath,
                                                       const std::string& udevRoot) {
  struct stat info {};
  if (::stat(portPath.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return std::nullopt;
  const fs::path data =
      fs::path(udevRoot) / "run/udev/data" /
      ("c" + std::to_string(major(info.st_rdev)) + ":" + std::to_string(minor(info.st_rdev)));
  std::ifstream in(data);
  if (!in) return std::nullopt;
  std::vector<std::string> properties;
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("E:")) properties.push_back(line.substr(2));
  return properties;
}

std::string InstalledUdevRule(const std::string& name, const std::string& udevRoot) {
  for (const char* folder :
       {"etc/udev/rules.d", "run/udev/rules.d", "usr/lib/udev/rules.d", "lib/udev/rules.d"}) {
    const fs::path rule = fs::path(udevRoot) / folder / name;
    std::error_code error;
    if (fs::is_regular_file(rule, error)) return rule.string();
  }
  return {};
}

}  // namespace korvex
