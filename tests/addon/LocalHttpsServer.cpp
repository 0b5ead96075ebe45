/*
 * Implements the loopback HTTPS server and certificate helpers. TestCertificates runs the openssl
 * command through the shell to make two authorities and a server certificate signed by the first.
 * The server's constructor loads certificate and key into an SSL context, listens on an ephemeral
 * loopback port, opens a wake pipe and starts one thread that serves each accepted client to
 * completion before accepting the next. Routes, the default response and received targets are
 * shared with the test thread under mutex_, and the mode is read once per connection. The
 * destructor writes one byte to the pipe, ending both the accept loop and any WaitForStop, then
 * joins.
 */
#include "LocalHttpsServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// Self-signed certificate with a fresh P-256 key, left unencrypted by -nodes so it loads without a
// passphrase, valid two days.
bool MakeAuthority(const std::string& key, const std::string& cert, const std::string& name) {
    return Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
               " -keyout " +
               Quoted(key) + " -out " + Quoted(cert) + " -days 2 -subj '/CN=" + name + "'");
}

// A loopback socket bound to an ephemeral port, or -1.
int BoundLoopbackSocket(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The zeroed address leaves port 0, so bind picks a free port and getsockname reads back which
    // one.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// The target of "GET <target> HTTP/1.1"; false when the client gave up
// before it asked.
bool ReadRequestTarget(SSL* ssl, std::string* target) {
    std::string request;
    char buffer[4096];
    // Reads until the blank line ending the headers, or past 64 KiB; one SSL_read may return only
    // part of a request.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const int n = SSL_read(ssl, buffer, sizeof(buffer));
        if (n <= 0)
            return false;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // The target lies between the first two spaces, e.g. "GET /latest.json HTTP/1.1" gives
    // "/latest.json"; fewer than two spaces yields false.
    const std::size_t start = request.find(' ');
    const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    if (end == std::string::npos)
        return false;
    *target = request.substr(start + 1, end - start - 1);
    return true;
}

void WriteAll(SSL* ssl, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // SSL_write may send less than asked, so it loops; on an error it stops silently.
        const int n = SSL_write(ssl, data.data() + sent, static_cast<int>(data.size() - sent));
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

std::string Response(const std::string& statusLine, const std::string& headers,
                     const std::string& body) {
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

} // namespace

TestCertificates::TestCertificates() {
    // The process id keeps folders of concurrently running test programs apart; remove_all drops
    // leftovers of an earlier run with the same id.
    folder = (fs::temp_directory_path() / ("rebarion_update_certs_" + std::to_string(::getpid())))
                 .string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    caFile = folder + "/ca.pem";
    otherCaFile = folder + "/other-ca.pem";
    serverCertFile = folder + "/server.pem";
    serverKeyFile = folder + "/server.key";
    const std::string csr = folder + "/server.csr";
    const std::string extensions = folder + "/server.ext";
    std::ofstream(extensions) << "subjectAltName=IP:127.0.0.1\n"
                                 "basicConstraints=CA:FALSE\n"
                                 "extendedKeyUsage=serverAuth\n";
    // The && chain stops at the first failing command, so made is true only when all four succeed.
    made = MakeAuthority(folder + "/ca.key", caFile, "Rebarion test authority") &&
           MakeAuthority(folder + "/other-ca.key", otherCaFile, "Untrusted authority") &&
           Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " +
               Quoted(serverKeyFile) + " -out " + Quoted(csr) + " -subj '/CN=127.0.0.1'") &&
           Run("openssl x509 -req -in " + Quoted(csr) + " -CA " + Quoted(caFile) + " -CAkey " +
               Quoted(folder + "/ca.key") + " -set_serial 1 -days 2 -extfile " +
               Quoted(extensions) + " -out " + Quoted(serverCertFile));
}

TestCertificates::~TestCertificates() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::string JsonResponse(const std::string& body, int status) {
    // Any status but 200 gets the reason text Error, e.g. "404 Error".
    return Response(
        std::to_string(status) + (status == 200 ? " OK" : " Error"),
        "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n",
        body);
}

std::string RedirectResponse(const std::string& location) {
    return Response("302 Found", "Location: " + location + "\r\nContent-Length: 0\r\n", "");
}

std::string UnsizedResponse(const std::string& body) {
    return Response("200 OK", "Content-Type: application/json\r\n", body);
}

LocalHttpsServer::LocalHttpsServer(const std::string& certFile, const std::string& keyFile) {
    // A client that hangs up mid-reply must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    // Any failure from here returns with no thread, so started() is false; the destructor copes
    // because unset descriptors stay -1.
    context_ = SSL_CTX_new(TLS_server_method());
    if (context_ == nullptr ||
        SSL_CTX_use_certificate_chain_file(context_, certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context_, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        return;
    listener_ = BoundLoopbackSocket(&port_);
    if (listener_ < 0 || ::listen(listener_, 8) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0)
        return;
    thread_ = std::thread([this] { Run(); });
}

LocalHttpsServer::~LocalHttpsServer() {
    if (thread_.joinable()) {
        const char stop = 's';
        (void)!::write(wake_[1], &stop, 1);
        thread_.join();
    }
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0)
            ::close(fd);
    SSL_CTX_free(context_);
}

void LocalHttpsServer::Route(const std::string& target, const std::string& response) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[target] = response;
}

void LocalHttpsServer::SetDefaultResponse(const std::string& response) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultResponse_ = response;
}

std::vector<std::string> LocalHttpsServer::Targets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
}

std::string LocalHttpsServer::ResponseFor(const std::string& target) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = routes_.find(target);
    return it != routes_.end() ? it->second : defaultResponse_;
}

void LocalHttpsServer::Run() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // Readiness of the wake pipe or a poll error ends the loop.
        if (::poll(fds, 2, -1) < 0 || fds[1].revents != 0)
            return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Bounds a client that stalls; the tests' own clients never do.
        const timeval limit{10, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        // Clients are served one at a time, so a silent mode holds back every later connection
        // until stop.
        Serve(client);
        ::close(client);
    }
}

void LocalHttpsServer::WaitForStop() const {
    pollfd wake{wake_[0], POLLIN, 0};
    while (::poll(&wake, 1, -1) < 0) {
    }
}

void LocalHttpsServer::Serve(int client) {
    // Read once, so a SetMode during this connection does not change its handling.
    const Mode mode = mode_;
    if (mode == Mode::SilentBeforeTls)
        return WaitForStop();

    SSL* ssl = SSL_new(context_);
    if (ssl == nullptr)
        return;
    SSL_set_fd(ssl, client);
    std::string target;
    if (SSL_accept(ssl) == 1 && ReadRequestTarget(ssl, &target)) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before any reply, so tests also see targets of requests left unanswered.
            targets_.push_back(target);
        }
        if (mode == Mode::SilentAfterRequest) {
            WaitForStop();
        } else {
            WriteAll(ssl, ResponseFor(target));
            SSL_shutdown(ssl);
        }
    }
    SSL_free(ssl);
    // Clears this thread's OpenSSL error queue so a failed handshake's errors do not carry into
    // the next connection.
    ERR_clear_error();
}

int UnusedLoopbackPort() {
    int port = 0;
    const int fd = BoundLoopbackSocket(&port);
    if (fd >= 0)
        ::close(fd);
    return port;
}
