// keeps the dtucli library non-empty while the CLI is one file
