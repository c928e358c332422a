// The initialize parameters the main window gives clangd: the client's
// capabilities, its name and version, the fallback flags and the process id.
// Members are in alphabetical order at every level.

#include "mainwindow/studiowindow/studiolanguageclient.h"

#include "support/json.h"

namespace {

// The text around the four parts filled in: the client's name, its
// version, the initialization options and the process id.
const char *const paramsText[] = {
    R"json({
  "capabilities": {
    "general": {
      "markdown": {"parser": "marked", "version": "1.1.0"},
      "positionEncodings": ["utf-16"],
      "regularExpressions": {"engine": "ECMAScript", "version": "ES2020"},
      "staleRequestSupport": {
        "cancel": true,
        "retryOnContentModified": ["textDocument/semanticTokens/full", "textDocument/semanticTokens/range", "textDocument/semanticTokens/full/delta"]
      }
    },
    "notebookDocument": {
      "synchronization": {"dynamicRegistration": true, "executionSummarySupport": true}
    },
    "textDocument": {
      "callHierarchy": {"dynamicRegistration": true},
      "codeAction": {
        "codeActionLiteralSupport": {
          "codeActionKind": {"valueSet": ["", "quickfix", "refactor", "refactor.extract", "refactor.inline", "refactor.rewrite", "source", "source.organizeImports"]}
        },
        "dataSupport": true,
        "disabledSupport": true,
        "dynamicRegistration": true,
        "honorsChangeAnnotations": false,
        "isPreferredSupport": true,
        "resolveSupport": {"properties": ["edit"]}
      },
      "codeLens": {"dynamicRegistration": true},
      "colorProvider": {"dynamicRegistration": true},
      "completion": {
        "completionItem": {
          "commitCharactersSupport": true,
          "deprecatedSupport": true,
          "documentationFormat": ["markdown", "plaintext"],
          "insertReplaceSupport": true,
          "insertTextModeSupport": {"valueSet": [1, 2]},
          "labelDetailsSupport": true,
          "preselectSupport": true,
          "resolveSupport": {"properties": ["documentation", "detail", "additionalTextEdits"]},
          "snippetSupport": true,
          "tagSupport": {"valueSet": [1]}
        },
        "completionItemKind": {"valueSet": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25]},
        "completionList": {"itemDefaults": ["commitCharacters", "editRange", "insertTextFormat", "insertTextMode"]},
        "contextSupport": true,
        "dynamicRegistration": true,
        "editsNearCursor": true,
        "insertTextMode": 2
      },
      "declaration": {"dynamicRegistration": true, "linkSupport": true},
      "definition": {"dynamicRegistration": true, "linkSupport": true},
      "diagnostic": {"dynamicRegistration": true, "relatedDocumentSupport": false},
      "documentHighlight": {"dynamicRegistration": true},
      "documentLink": {"dynamicRegistration": true, "tooltipSupport": true},
      "documentSymbol": {
        "dynamicRegistration": true,
        "hierarchicalDocumentSymbolSupport": true,
        "labelSupport": true,
        "symbolKind": {"valueSet": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26]},
        "tagSupport": {"valueSet": [1]}
      },
      "foldingRange": {
        "dynamicRegistration": true,
        "foldingRange": {"collapsedText": true},
        "foldingRangeKind": {"valueSet": ["comment", "imports", "region"]},
        "lineFoldingOnly": true,
        "rangeLimit": 5000
      },
      "formatting": {"dynamicRegistration": true},
      "hover": {"contentFormat": ["markdown", "plaintext"], "dynamicRegistration": true},
      "implementation": {"dynamicRegistration": true, "linkSupport": true},
      "inlayHint": {
        "dynamicRegistration": true,
        "resolveSupport": {"properties": ["tooltip", "textEdits", "label.tooltip", "label.location", "label.command"]}
      },
      "inlineValue": {"dynamicRegistration": true},
      "linkedEditingRange": {"dynamicRegistration": true},
      "onTypeFormatting": {"dynamicRegistration": true},
      "publishDiagnostics": {
        "codeActionsInline": true,
        "codeDescriptionSupport": true,
        "dataSupport": true,
        "relatedInformation": true,
        "tagSupport": {"valueSet": [1, 2]},
        "versionSupport": false
      },
      "rangeFormatting": {"dynamicRegistration": true},
      "references": {"dynamicRegistration": true},
      "rename": {
        "dynamicRegistration": true,
        "honorsChangeAnnotations": true,
        "prepareSupport": true,
        "prepareSupportDefaultBehavior": 1
      },
      "selectionRange": {"dynamicRegistration": true},
      "semanticTokens": {
        "augmentsSyntaxTokens": true,
        "dynamicRegistration": true,
        "formats": ["relative"],
        "multilineTokenSupport": false,
        "overlappingTokenSupport": false,
        "requests": {"full": {"delta": true}, "range": true},
        "serverCancelSupport": true,
        "tokenModifiers": ["declaration", "definition", "readonly", "static", "deprecated", "abstract", "async", "modification", "documentation", "defaultLibrary"],
        "tokenTypes": ["namespace", "type", "class", "enum", "interface", "struct", "typeParameter", "parameter", "variable", "property", "enumMember", "event", "function", "method", "macro", "keyword", "modifier", "comment", "string", "number", "regexp", "operator", "decorator"]
      },
      "signatureHelp": {
        "contextSupport": true,
        "dynamicRegistration": true,
        "signatureInformation": {
          "activeParameterSupport": true,
          "documentationFormat": ["markdown", "plaintext"],
          "parameterInformation": {"labelOffsetSupport": true}
        }
      },
      "synchronization": {"didSave": true, "dynamicRegistration": true, "willSave": true, "willSaveWaitUntil": true},
      "typeDefinition": {"dynamicRegistration": true, "linkSupport": true},
      "typeHierarchy": {"dynamicRegistration": true}
    },
    "window": {
      "showDocument": {"support": true},
      "showMessage": {"messageActionItem": {"additionalPropertiesSupport": true}},
      "workDoneProgress": true
    },
    "workspace": {
      "applyEdit": true,
      "codeLens": {"refreshSupport": true},
      "configuration": true,
      "diagnostics": {"refreshSupport": true},
      "didChangeConfiguration": {"dynamicRegistration": true},
      "didChangeWatchedFiles": {"dynamicRegistration": true, "relativePatternSupport": true},
      "executeCommand": {"dynamicRegistration": true},
      "fileOperations": {
        "didCreate": true,
        "didDelete": true,
        "didRename": true,
        "dynamicRegistration": true,
        "willCreate": true,
        "willDelete": true,
        "willRename": true
      },
      "inlayHint": {"refreshSupport": true},
      "inlineValue": {"refreshSupport": true},
      "semanticTokens": {"refreshSupport": true},
      "symbol": {
        "dynamicRegistration": true,
        "resolveSupport": {"properties": ["location.range"]},
        "symbolKind": {"valueSet": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26]},
        "tagSupport": {"valueSet": [1]}
      },
      "workspaceEdit": {
        "changeAnnotationSupport": {"groupsOnLabel": true},
        "documentChanges": true,
        "failureHandling": "textOnlyTransactional",
        "normalizesLineEndings": true,
        "resourceOperations": []
      },
      "workspaceFolders": true
    }
  },
  "clientInfo": {"name": ")json",
    R"json(", "version": ")json",
    R"json("},
  "initializationOptions": {)json",
    R"json(},
  "locale": "en-gb",
  "processId": )json",
    R"json(,
  "rootPath": null,
  "rootUri": null,
  "trace": "off",
  "workspaceFolders": null
}
)json",
};

} // namespace

// Joins the five fixed texts with the four values between them, so the order of paramsText must
// match this expression. Name and version are escaped because the template puts them inside
// quotes. The options go in unescaped, between braces the template supplies: they must be finished
// JSON members without outer braces, such as "fallbackFlags": ["-I/a"], as fallbackFlagsOption()
// builds them. An empty options string leaves the valid object {}. With name X, version 2, no
// options and process 42, the result holds "clientInfo": {"name": "X", "version": "2"},
// "initializationOptions": {} and "processId": 42.
QString StudioLanguageClient::initializeParams(const QString &name, const QString &version,
                                               const QString &initializationOptions, qint64 processId)
{
    // Each part is placed once: a flag holding "%2" is never filled in again.
    return QLatin1String(paramsText[0]) + JSON::escapeString(name) + QLatin1String(paramsText[1])
           + JSON::escapeString(version) + QLatin1String(paramsText[2]) + initializationOptions
           + QLatin1String(paramsText[3]) + QString::number(processId) + QLatin1String(paramsText[4]);
}
