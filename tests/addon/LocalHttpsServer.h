// A small HTTPS server on the loopback address for the update check's tests:
// one thread that serves one connection at a time with canned replies.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

// A test certificate authority, a second one nobody trusts, and a server
// certificate for 127.0.0.1 signed by the first, made with the openssl
// command in a folder of their own that is removed again.
class TestCertificates {
  public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    bool made = false;
    std::string folder;
    std::string caFile;
    std::string otherCaFile;
    std::string serverCertFile;
    std::string serverKeyFile;
};

// Whole HTTP responses.
std::string JsonResponse(const std::string& body, int status = 200);
std::string RedirectResponse(const std::string& location);
// A body without a length, ended by closing the connection.
std::string UnsizedResponse(const std::string& body);

class LocalHttpsServer {
  public:
    enum class Mode {
        Answer,             // replies to each request
        SilentBeforeTls,    // accepts the connection, never starts TLS
        SilentAfterRequest, // reads the request, never replies
    };

    LocalHttpsServer(const std::string& certFile, const std::string& keyFile);
    ~LocalHttpsServer(); // stops the thread and closes every socket
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    bool started() const { return thread_.joinable(); }
    int port() const { return port_; }
    std::string HostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

    void SetMode(Mode mode) { mode_ = mode; }
    // The response to a request target; others get the default response.
    void Route(const std::string& target, const std::string& response);
    void SetDefaultResponse(const std::string& response);
    // The request targets received so far.
    std::vector<std::string> Targets() const;

  private:
    void Run();
    void Serve(int client);
    void WaitForStop() const;
    std::string ResponseFor(const std::string& target) const;

    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<Mode> mode_{Mode::Answer};
    mutable std::mutex mutex_;
    std::map<std::string, std::string> routes_;
    std::string defaultResponse_;
    std::vector<std::string> targets_;
    std::thread thread_;
};

// A loopback port on which nothing listens (bound once, then closed).
int UnusedLoopbackPort();
