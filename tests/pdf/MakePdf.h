/*
 * Builds small PDF files in memory. MakePdf collects the object bodies in a list whose order gives
 * their numbers, then writes them out, noting each byte offset for the cross-reference table.
 * Strings go in unescaped, so they must be valid PDF syntax unless a test wants otherwise.
 */
#pragma once
// Small PDFs written out for the tests: one page per content stream, with a
// correct cross-reference table.
#include <string>
#include <vector>

namespace tarvo::pdf::test {

struct TestPage {
  std::string content;
  // Placed between the brackets of /MediaBox as it is, so a value may close the bracket and add
  // entries such as /CropBox.
  std::string box = "0 0 595 842";
  int rotate = 0;
  std::string resources = "<< >>";
};

/// extra objects are numbered after the pages' (2n + 3 for n pages on).
inline std::string MakePdf(const std::vector<TestPage>& pages,
                           const std::vector<std::string>& extra = {}) {
  std::vector<std::string> objects;
  std::string kids;
  // Page i is object 3 + 2i and its content 4 + 2i; the pushes below must keep this order.
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                    " >>");
  for (size_t i = 0; i < pages.size(); ++i) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [" + pages[i].box + "] /Rotate " +
                      std::to_string(pages[i].rotate) + " /Resources " + pages[i].resources +
                      " /Contents " + std::to_string(4 + 2 * i) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(pages[i].content.size()) + " >>\nstream\n" +
                      pages[i].content + "\nendstream");
  }
  objects.insert(objects.end(), extra.begin(), extra.end());
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so it points at the object's number.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    std::string number = std::to_string(offset);
    // An entry must be exactly 20 bytes, so the zeros and the space before the newline matter.
    pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

inline std::vector<unsigned char> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

}  // namespace tarvo::pdf::test
