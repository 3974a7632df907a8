// The triangulator's own failures. They are created on the heap and thrown by
// pointer; the one catcher (the generation driver) reports and deletes them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tarvo::triangle {

class Except {
 public:
  // file is reduced to its file name: a report names the source file, not
  // the build machine's folders.
  Except(std::string message, const char* file, int32_t line);
  virtual ~Except() = default;
  virtual int32_t Code() const = 0;
  virtual const char* Name() const = 0;
  // "FILE:<file> - LINE:<line>;" then "    <Name>: <message>".
  virtual void Report(std::FILE* stream) const;

  const std::string& File() const { return file_; }
  int32_t Line() const { return line_; }
  const std::string& Message() const { return message_; }

 private:
  std::string file_;
  int32_t line_;
  std::string message_;
};

// Allocation failure inside the triangulator.
class ExceptMem : public Except {
 public:
  using Except::Except;
  int32_t Code() const override { return 103; }
  const char* Name() const override { return "MEM"; }
};

// Internal error: the mesh cannot be carried on.
class ExceptInter : public Except {
 public:
  using Except::Except;
  int32_t Code() const override { return 104; }
  const char* Name() const override { return "INTERNAL"; }
};

}  // namespace tarvo::triangle

#define TARVO_THROW_INTER(message) \
  throw new ::tarvo::triangle::ExceptInter((message), __FILE__, __LINE__)
