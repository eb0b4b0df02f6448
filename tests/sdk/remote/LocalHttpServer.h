// A tiny HTTP/1.1 server on 127.0.0.1 for tests: fixed responses by path, one connection at a
// time, "Connection: close". Counts the requests per path.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tarsa::remotetest {

// Serves canned responses from a background thread. The constructor binds a loopback port and
// starts Serve(), which accepts a connection, reads the request headers, looks up the path and
// replies before taking the next one. The routes stay unchanged after construction; the hit counts
// are shared with the test thread and guarded by the mutex. Destruction stops the loop and joins
// the thread.
class LocalHttpServer {
 public:
  struct Response {
    int status = 200;
    std::string body;
  };

  explicit LocalHttpServer(std::map<std::string, Response> routes) : routes_(std::move(routes)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_ < 0) throw std::runtime_error("socket failed");
    int yes = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // any free port
    // Listening begins before the constructor returns, so a client may connect at once and wait in
    // the backlog until the thread accepts it.
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 16) != 0)
      throw std::runtime_error("bind/listen failed");
    // The kernel picked the port during bind, so it has to be read back before Url() can name it.
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started in the body, when every member is constructed, including the mutex and the counts
    // declared after thread_.
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() {
    // Set before the shutdown so that the accept it wakes finds the flag and ends the loop.
    stop_ = true;
    ::shutdown(listen_, SHUT_RDWR);  // wakes the blocked accept
    // The descriptor is closed after the join, so Serve() cannot call accept on a number that has
    // been closed or reused.
    thread_.join();
    ::close(listen_);
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Paths that have no route are counted as well; a path never requested gives 0.
  int Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }

  // A port on which nothing listens (bound, then closed again).
  static int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  void Serve() {
    while (!stop_) {
      int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0) {
        if (stop_) return;
        continue;
      }
      std::string request;
      char buffer[4096];
      // A request may arrive in pieces, so reading goes on until the blank line that ends the
      // headers. A closed or failed connection leaves the loop with whatever has arrived.
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      std::string path;
      // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters from position 4 give
      // "/a". A query string stays part of the path and must be in the route key.
      if (auto sp = request.find(' '); sp != std::string::npos)
        path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
      Response response{404, "not found"};
      {
        // Counts before replying, so a client that has its response is already included in Hits().
        // The response is copied, which lets the lock go before the slower send.
        std::lock_guard lock(mutex_);
        ++hits_[path];
        if (auto it = routes_.find(path); it != routes_.end()) response = it->second;
      }
      std::string reply = "HTTP/1.1 " + std::to_string(response.status) +
                          " X\r\nContent-Length: " + std::to_string(response.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + response.body;
      // send may take just part of the data, so the loop resumes from the first unsent byte.
      // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE that
      // would end the test process.
      for (std::size_t sent = 0; sent < reply.size();) {
        ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }

  std::map<std::string, Response> routes_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, int> hits_;
};

// A zip archive of uncompressed ("stored") entries, enough to serve as a bundle.
inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files) {
  auto crc32 = [](const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
      crc ^= c;
      // The subtraction gives a mask of all ones when the low bit is set and zero otherwise,
      // applying the polynomial without a branch.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  };
  // Zip fields are little-endian: 0x04034b50 comes out as the bytes 50 4B 03 04.
  auto u16 = [](std::string& out, std::uint32_t v) { out += char(v & 0xFF), out += char((v >> 8) & 0xFF); };
  auto u32 = [&](std::string& out, std::uint32_t v) { u16(out, v & 0xFFFF), u16(out, v >> 16); };
  // Local headers and data go straight into zip, while the directory records gather in central and
  // are appended after the last file.
  std::string zip, central;
  for (const auto& [name, data] : files) {
    // Taken before the header is appended, so it points at this entry's own local header. After a
    // first file named "a" with 3 bytes of data, the second starts at 30 + 1 + 3 = 34.
    const std::uint32_t offset = static_cast<std::uint32_t>(zip.size()), crc = crc32(data);
    const auto size = static_cast<std::uint32_t>(data.size()), nameLen = static_cast<std::uint32_t>(name.size());
    u32(zip, 0x04034b50), u16(zip, 20), u16(zip, 0), u16(zip, 0), u16(zip, 0), u16(zip, 0);
    // The size appears twice, as compressed and uncompressed, and both are equal because the data
    // is stored as is.
    u32(zip, crc), u32(zip, size), u32(zip, size), u16(zip, nameLen), u16(zip, 0);
    zip += name + data;
    u32(central, 0x02014b50), u16(central, 20), u16(central, 20), u16(central, 0), u16(central, 0);
    u16(central, 0), u16(central, 0), u32(central, crc), u32(central, size), u32(central, size);
    u16(central, nameLen), u16(central, 0), u16(central, 0), u16(central, 0), u16(central, 0), u32(central, 0);
    u32(central, offset);
    central += name;
  }
  // Has to be read before central is appended, since the end record needs the position where the
  // directory starts.
  const auto centralOffset = static_cast<std::uint32_t>(zip.size());
  zip += central;
  u32(zip, 0x06054b50), u16(zip, 0), u16(zip, 0), u16(zip, static_cast<std::uint32_t>(files.size()));
  u16(zip, static_cast<std::uint32_t>(files.size())), u32(zip, static_cast<std::uint32_t>(central.size()));
  u32(zip, centralOffset), u16(zip, 0);
  return zip;
}

}  // namespace tarsa::remotetest
