// A small disk of a test's own, to be filled up: a tmpfs of a few hundred
// kilobytes mounted on a folder, in a mount namespace the test program takes
// for itself, so that the mount goes with the program however it ends and no
// other program sees it. Mounting needs the right to (root on a machine that
// allows it); where it is not allowed the disk is not mounted and the test
// skips, saying why.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace korvel::testsupport {

class SmallDisk {
public:
    // Mounts a tmpfs of `bytes` bytes (whole pages) on the folder, made when
    // missing; what the folder held is out of sight until the disk goes.
    SmallDisk(const std::filesystem::path& folder, std::size_t bytes) : m_folder(folder)
    {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!PrivateMounts(m_why)) return;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("korvel-small-disk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            m_why = std::string("tmpfs cannot be mounted here: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    const std::filesystem::path& Folder() const { return m_folder; }

    // The bytes still free on the disk.
    std::uint64_t Room() const
    {
        struct statvfs info {};
        if (::statvfs(m_folder.c_str(), &info) != 0) return 0;
        return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    }

    // Takes the disk's room but `leave` bytes (whole pages) with a file of its
    // own; Free gives it back.
    void Fill(std::size_t leave = 0)
    {
        Free();
        const std::string filler = (m_folder / ".filler").string();
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // Page by page, so that not even a partial page stays free.
        while (::write(fd, block.data(), 1) > 0) {
        }
        struct stat st {};
        if (leave > 0 && ::fstat(fd, &st) == 0) {
            const off_t left = st.st_size > static_cast<off_t>(leave) ? st.st_size - static_cast<off_t>(leave) : 0;
            [[maybe_unused]] const int cut = ::ftruncate(fd, left);
        }
        ::close(fd);
        m_filled = true;
    }
    void Free()
    {
        if (!m_filled) return;
        ::unlink((m_folder / ".filler").c_str());
        m_filled = false;
    }

private:
    // Takes a mount namespace of the program's own (once), in which no mount
    // reaches the system's.
    static bool PrivateMounts(std::string& why)
    {
        static int state = 0;  // 0 not tried, 1 done, -1 refused
        static std::string refusal;
        if (state == 0) {
            if (::unshare(CLONE_NEWNS) != 0) {
                refusal = std::string("no mount namespace of its own: ") + std::strerror(errno);
                state = -1;
            } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                refusal = std::string("mounts cannot be made private: ") + std::strerror(errno);
                state = -1;
            } else {
                state = 1;
            }
        }
        why = refusal;
        return state == 1;
    }

    std::filesystem::path m_folder;
    bool m_mounted = false;
    bool m_filled = false;
    std::string m_why;
};

}  // namespace korvel::testsupport
