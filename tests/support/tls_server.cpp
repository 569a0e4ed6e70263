/*
 * Answers HTTPS requests on the loopback address, one connection at a time. The constructor makes
 * a key and certificate, loads them into an SSL_CTX and opens the listener; it fills in the URL
 * last, so an empty URL marks a failed step and start() and serve() then do nothing. serve()
 * polls, accepts a client and passes it to answer(), which does the handshake, reads one request,
 * asks the handler and writes the reply. An atomic flag, shared with the thread that start()
 * makes, ends the loop.
 */
#include "tls_server.h"

#include "loopback.h"

#include <velkano/holders.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "openssl_holders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

// Requests larger than this are not read.
constexpr size_t maxRequestBytes = 64u * 1024u * 1024u;

// The certificate stands as both issuer and subject of the context because it signs itself.
// X509_add_ext stores a copy, so the extension made here is still freed on return.
bool addExtension(X509 *cert, int nid, const char *value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  velk::Owned<X509_EXTENSION, X509_EXTENSION_free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
  return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

bool writePem(const std::string &path, const std::function<int(FILE *)> &write) {
  velk::FilePtr file(fopen(path.c_str(), "w"));
  return file && write(file.get()) == 1;
}

// A self-signed certificate for 127.0.0.1 and localhost, valid for a day, with its key.
bool makeCertificate(const std::string &certFile, const std::string &keyFile, SSL_CTX *ctx) {
  velk::EvpPkeyPtr key(EVP_EC_gen("P-256"));
  velk::Owned<X509, X509_free> cert(X509_new());
  if (!key || !cert)
    return false;
  // Version numbers count from zero: 2 means X.509 v3, the version that may carry extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), long(time(nullptr)));
  // Starting a minute in the past keeps the certificate valid for a clock that runs slightly
  // behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME *name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1,
                             0);
  X509_set_issuer_name(cert.get(), name);
  // The order matters: the "hash" identifier is computed from the public key set above, and the
  // signature covers the extensions, so signing comes last.
  if (!addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
      !addExtension(cert.get(), NID_subject_key_identifier, "hash") ||
      !addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") ||
      X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
    return false;
  if (!writePem(certFile, [&](FILE *f) { return PEM_write_X509(f, cert.get()); }) ||
      !writePem(keyFile, [&](FILE *f) {
        // Without a cipher the key is written unencrypted, so reading it needs no passphrase.
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
      }))
    return false;
  // The context takes its own references, so the local holders may release key and certificate on
  // return.
  return SSL_CTX_use_certificate(ctx, cert.get()) == 1 && SSL_CTX_use_PrivateKey(ctx, key.get()) == 1;
}

// Goes on after a partial write from the first unsent byte; empty data counts as sent.
bool sendAll(SSL *ssl, const std::string &data) {
  size_t done = 0;
  while (done < data.size()) {
    int n = SSL_write(ssl, data.data() + done, int(data.size() - done));
    if (n <= 0)
      return false;
    done += size_t(n);
  }
  return true;
}

// Reads one request: head up to the blank line, then Content-Length bytes of body.
bool readRequest(SSL *ssl, HttpRequest *request) {
  std::string data;
  char buf[16384];
  size_t headEnd = std::string::npos;
  size_t bodyLength = 0;
  while (true) {
    if (headEnd == std::string::npos) {
      // Searches from the start each time, so a blank line split over two reads is still found.
      headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        std::string head = data.substr(0, headEnd);
        size_t firstSpace = head.find(' ');
        size_t secondSpace = head.find(' ', firstSpace + 1);
        if (firstSpace == std::string::npos || secondSpace == std::string::npos)
          return false;
        request->method = head.substr(0, firstSpace);
        request->path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        // Done after method and path are copied out, so these keep their case while header names
        // match in any case.
        for (char &c : head)
          c = char(tolower(static_cast<unsigned char>(c)));
        // The 17 skips the searched text itself, line break and colon included; strtoull passes
        // over blanks before the number. Without this header the body length stays 0.
        size_t at = head.find("\r\ncontent-length:");
        if (at != std::string::npos)
          bodyLength = strtoull(head.c_str() + at + 17, nullptr, 10);
        // Checked before the length enters a sum, so a huge value cannot make that sum wrap
        // around.
        if (bodyLength > maxRequestBytes)
          return false;
        // A client that waits for leave to send its body gets it at once.
        if (head.find("\r\nexpect: 100-continue") != std::string::npos && data.size() < headEnd + 4 + bodyLength &&
            !sendAll(ssl, "HTTP/1.1 100 Continue\r\n\r\n"))
          return false;
      }
    }
    // With a head of 50 bytes and Content-Length 10 the request is complete at 50 + 4 + 10 = 64
    // bytes; whatever follows is dropped.
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) {
      request->body = data.substr(headEnd + 4, bodyLength);
      return true;
    }
    // Also bounds a head whose blank line never comes.
    if (data.size() > maxRequestBytes)
      return false;
    int n = SSL_read(ssl, buf, sizeof(buf));
    if (n <= 0)
      return false;
    data.append(buf, size_t(n));
  }
}

const char *reason(int status) {
  switch (status) {
  case 200: return "OK";
  case 400: return "Bad Request";
  case 404: return "Not Found";
  default: return "Error";
  }
}

}  // namespace

TlsServer::TlsServer(const std::string &folder, Handler handler) : handler_(std::move(handler)) {
  SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
  context_ = ctx;
  certFile_ = folder + "/cert.pem";
  if (!ctx || !makeCertificate(certFile_, folder + "/key.pem", ctx))
    return;
  int port = 0;
  listener_ = listenOnLoopback(16, &port);
  if (listener_ < 0)
    return;
  url_ = "https://127.0.0.1:" + std::to_string(port);
}

// The thread uses the listener and the context, so it is joined before either is released.
// SSL_CTX_free accepts null, which covers a constructor that got no context.
TlsServer::~TlsServer() {
  stopping_ = true;
  if (thread_.joinable())
    thread_.join();
  if (listener_ >= 0)
    close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX *>(context_));
}

// Call it at most once: assigning to a std::thread that is still joinable terminates the program.
void TlsServer::start() {
  if (!url_.empty())
    thread_ = std::thread([this] { serve(); });
}

void TlsServer::serve(int stopFd) {
  // A client that goes away in the middle of an exchange must not end the process: with
  // SIGPIPE blocked in the serving thread, writing to it just fails.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  while (!stopping_ && !url_.empty()) {
    pollfd p[2] = {{listener_, POLLIN, 0}, {stopFd, POLLIN, 0}};
    // The 50 ms limit lets an idle loop notice the stop flag soon. A signal that interrupts poll
    // gives -1 and leads back to the same check. Without a stop descriptor only the first entry is
    // passed.
    int ready = poll(p, stopFd >= 0 ? 2 : 1, 50);
    if (ready <= 0)
      continue;
    // Any event counts, so a hang-up ends the loop as well as data, and it is looked at before a
    // waiting client.
    if (stopFd >= 0 && p[1].revents)
      return;
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
      continue;
    answer(client);
    close(client);
  }
}

void TlsServer::answer(int client) {
  velk::Owned<SSL, SSL_free> ssl(SSL_new(static_cast<SSL_CTX *>(context_)));
  // A client that stalls does not hold the server for ever.
  timeval timeout{10, 0};
  // Set before the handshake so that it covers that too; it limits each single receive, not the
  // whole request.
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  if (!ssl || SSL_set_fd(ssl.get(), client) != 1 || SSL_accept(ssl.get()) != 1) {
    // OpenSSL's error queue belongs to the thread, so entries left here could be taken for errors
    // of the next connection.
    ERR_clear_error();
    return;
  }
  HttpRequest request;
  HttpAnswer answer;
  if (readRequest(ssl.get(), &request))
    answer = handler_(request);
  else
    answer.status = 400;
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) +
                     "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                     std::to_string(answer.body.size()) + "\r\nConnection: close\r\n";
  for (const std::string &line : answer.headers)
    head += line + "\r\n";
  head += "\r\n";
  // The closing notice is sent only after a complete answer; OpenSSL forbids SSL_shutdown after a
  // fatal error on the connection.
  if (sendAll(ssl.get(), head + answer.body))
    SSL_shutdown(ssl.get());
  ERR_clear_error();
}

}  // namespace testsupport
