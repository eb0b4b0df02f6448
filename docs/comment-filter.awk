# Doxygen input filter (docs/Doxyfile): the headers keep the code base's plain // comments, and
# this hands them to Doxygen as documentation, file by file, without changing their lines:
#   - the comment block that opens a file documents the file; when it opens with "Name: ..."
#     and the file defines class or struct Name, it documents that type too, before the type's
#     own comment; a "[SECTION] Title" line in it becomes a bold heading;
#   - a comment on lines of its own documents the declaration right below it (a comment that
#     an empty line follows is a note, not documentation), and a comment after a declaration
#     on its line ("int x;  // ...") documents that declaration;
#   - comments inside function bodies and initialisers, "// [SECTION]" banners and
#     "}  // namespace" closers stay plain comments.
# Text that Doxygen would read as markup is escaped: <word> (HTML), \ and @ (commands); the
# indented lines of a file's opening comment (examples, steps) become code blocks.
function escape(text,   out, c, i, code, quoted) {
  # Code spans (`...`) and quoted texts ("...") are shown as written, so only the text outside
  # them is escaped.
  out = ""
  for (i = 1; i <= length(text); i++) {
    c = substr(text, i, 1)
    if (c == "`" && !quoted) code = !code
    else if (c == "\"" && !code) quoted = !quoted
    else if (!code && !quoted && (c == "\\" || c == "@" || c == "<")) c = "\\" c
    out = out c
  }
  return out
}
# The scopes opened on this line: namespaces and type bodies are declaration scopes; any other
# brace (function bodies, lambdas, initialisers) is code.
function track(code,   i, c, kind) {
  gsub(/"([^"\\]|\\.)*"/, "\"\"", code)
  gsub(/'([^'\\]|\\.)*'/, "''", code)
  kind = (code ~ /^[ \t]*((template[ \t]*<.*>[ \t]*)?(class|struct|union|enum( class)?)[ \t]|namespace|extern "C")/ || pendingScope) ? "scope" : "code"
  if (code ~ /^[ \t]*(class|struct|union|enum|namespace)[^;{]*$/) pendingScope = 1
  for (i = 1; i <= length(code); i++) {
    c = substr(code, i, 1)
    if (c == "{") { stack[++depth] = kind; pendingScope = 0; kind = "code" }
    else if (c == "}" && depth > 0) depth--
  }
  if (code ~ /;/) pendingScope = 0
}
function inDeclarations(   i) {
  for (i = 1; i <= depth; i++) if (stack[i] != "scope") return 0
  return 1
}
# Prints the comment lines held back: as documentation of the line that follows them, or as
# they were.
function flush(asDoc,   i, indent, text) {
  for (i = 1; i <= held; i++) {
    if (!asDoc) { print heldLine[i]; continue }
    indent = heldLine[i]
    sub(/\/\/.*$/, "", indent)
    text = heldLine[i]
    sub(/^[ \t]*\/\/ ?/, "", text)
    print indent "/// " escape(text)
  }
  held = 0
}
BEGIN { head = 1; blockLines = 0; typeName = ""; held = 0 }
{
  line = $0
  if (head) {
    if (line ~ /^\/\//) {
      text = line
      sub(/^\/\/ ?/, "", text)
      if (blockLines == 0) {
        print "/// @file"
        if (match(text, /^[A-Za-z_][A-Za-z0-9_]*:/)) typeName = substr(text, 1, RLENGTH - 1)
      }
      if (text ~ /^\[SECTION\] /) {
        # A banner inside the opening comment heads the paragraph below it.
        sub(/^\[SECTION\] /, "", text)
        text = "<b>" escape(text) "</b>"
        preformatted = 0
        block[++blockLines] = text
        print "/// " text
        next
      }
      if (text ~ /^ /) {
        # Indented lines (examples, tables, numbered steps) stay as written: a code block,
        # which Markdown wants after an empty line.
        if (blockLines > 0 && block[blockLines] != "" && !preformatted) {
          block[++blockLines] = ""
          print "///"
        }
        text = "    " text
        preformatted = 1
      } else {
        text = escape(text)
        preformatted = 0
      }
      block[++blockLines] = text
      print "/// " text
      next
    }
    head = 0
  }
  if (line ~ /^[ \t]*\/\//) {
    # clang-format switches between a comment and its declaration do not part them.
    if (line ~ /^[ \t]*\/\/ clang-format/) { print line; next }
    if (inDeclarations() && line !~ /^[ \t]*\/\/ \[SECTION\]/ && line !~ /\/\/ (NOLINT|clang-format)/ &&
        line !~ /^[ \t]*\/\/\//) {
      heldLine[++held] = line
    } else {
      flush(0)
      print line
    }
    next
  }
  if (line ~ /^[ \t]*$/) {
    flush(0)
    print line
    next
  }
  # A declaration that opens the type the file's first comment names gets that comment (its
  # contract, example and thread rules belong on the type's page), then its own comment.
  if (typeName != "" && match(line, "^[ \t]*(class|struct) " typeName "([ \t]|$)") && line !~ /;[ \t]*$/) {
    indent = line
    sub(/[^ \t].*$/, "", indent)
    for (i = 1; i <= blockLines; i++) print indent "/// " block[i]
    if (held > 0) print indent "///"
    typeName = ""
  }
  flush(1)
  wasDeclarations = inDeclarations()
  track(line)
  # (after an inline body too: "int Count() const { return n_; }  // ...")
  if (wasDeclarations && line !~ /\/\/ (namespace|NOLINT|clang-format)/ &&
      (match(line, /[;,][ \t]+\/\/ /) || (line ~ /\(/ && match(line, /\}[ \t]+\/\/ /)))) {
    print substr(line, 1, RSTART + RLENGTH - 4) "///< " escape(substr(line, RSTART + RLENGTH))
    next
  }
  print line
}
END { flush(0) }
