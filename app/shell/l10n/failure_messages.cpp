#include "app/shell/l10n/failure_messages.h"

#include <QRegularExpression>
#include <array>
#include <utility>
#include <vector>

#include "app/ui/l10n/label_map.h"

namespace tovra::app::shell {

namespace {

// English input texts, compared exactly, and the catalogue text each
// becomes. For most entries the text's English form is the input itself.
const ui::LabelMap& exactTable() {
  using L = TovraLocalizations;
  static const ui::LabelMap kTable = {
      {u"Connect Tovra Cloud before recovering owner access.", &L::authConnectCloudFirst},
      {u"This device is no longer joined to a hub.", &L::authFailureExtra0},
      {u"Set a password before adding a PIN.", &L::authFailureExtra1},
      {u"This session is no longer signed in.", &L::authFailureExtra2},
      {u"Enter your 4-digit PIN.", &L::authFailureExtra3},
      {u"The hub returned a different account.", &L::authFailureExtra4},
      {u"Manager overrides are available on the hub device only.", &L::authFailureExtra5},
      {u"That manager account is not active.", &L::authFailureExtra6},
      {u"That manager has no password or PIN on this device.", &L::authFailureExtra7},
      {u"That PIN is not right. Try again.", &L::authWrongPin},
      {u"That PIN is not right. One more wrong try locks it for 15 minutes.", &L::authWrongPinLastTry},
      {u"Wrong username or password.", &L::authWrongPassword},
      {u"Too many wrong tries. Wait 15 minutes, then try again.", &L::authTooManyTries},
      {u"Your role cannot change another person's password or PIN.", &L::authOtherAccountCredentialRefused},
      {u"Your password and PIN are kept on the hub. Change them on the hub device.",
       &L::authOwnCredentialsOnHub},
      {u"This device has no password or PIN of yours to check. Ask an owner or admin to set your password.",
       &L::authOwnHasNoSecret},
      {u"Confirm it is you first: enter your own password or PIN.", &L::authStepUpRequired},
      {u"People, roles, passwords and PINs are kept on the hub. Change them on the hub device.",
       &L::authPeopleOnHub},
      {u"Only an owner can change an owner's password, PIN, role or access.", &L::authOwnerOnly},
      {u"Only an owner can create or change an owner.", &L::authOwnerEscalation},
      {u"A till joined to a hub does not restore backups. Restore on the hub device.",
       &L::backupRestoreOnHub},
      {u"Only an owner or admin can restore a backup: it replaces the shop's settings and roles too.",
       &L::backupRestoreOwnerOrAdmin},
      {u"This recovery approval has run out. Start again to approve it once more.", &L::recoveryExpired},
      {u"Replace your temporary password before changing anyone else's.",
       &L::authReplaceTemporaryPasswordFirst},
      {u"Sign in to open this workspace.", &L::authNotice0},
      {u"Sign in with your cloud owner account to recover access.", &L::authNotice1},
      {u"Tovra Cloud approved this recovery. Choose a new device password.", &L::authNotice2},
      {u"Password confirmation does not match.", &L::authNotice3},
      {u"Owner access recovered. Sign in with the new password.", &L::authNotice4},
      {u"No local accounts are set up yet.", &L::authNotice5},
      {u"This hub no longer recognises this device.", &L::authNotice6},
      {u"This hub is not answering.", &L::authNotice7},
      {u"Create the local admin password.", &L::authNotice8},
      {u"Create an active owner or admin before setting up local sign-in.", &L::authNotice9},
      {u"PIN must be exactly 4 digits.", &L::authNotice10},
      {u"This workspace has no active owner or administrator. Sign in with Tovra Cloud again to repair it, "
       u"or reset this app and start over.",
       &L::authNotice11},
      {u"Choose a permanent password to replace the temporary one.", &L::authNotice12},
      {u"Signed in with Tovra Cloud.", &L::authNotice13},
      {u"Signed in.", &L::authNotice14},
      {u"Sign-in failed.", &L::authNotice15},
      {u"Signed in through the hub.", &L::authNotice16},
      {u"Unlocked.", &L::authNotice17},
      {u"This till already has 8 people signed in. Ask someone to log out first.", &L::tillFull},
      {u"Only an owner or manager can sign somebody else out.", &L::tillSignOutRefused},
      {u"Set the VAT rate in Settings > Inventory & tax before selling.", &L::failureSetVatRateBeforeSelling},
      {u"Only one active tax code can be the POS default.", &L::failureOnlyOneDefaultTaxCode},
      {u"Customer is required.", &L::failureCustomerisrequired},
      {u"Customer name is required.", &L::failureCustomernameisrequired},
      {u"Each purchase order needs at least one line.", &L::failureEachpurchaseorderneedsatleastoneline},
      {u"Each sales order needs at least one line.", &L::failureEachsalesorderneedsatleastoneline},
      {u"Location does not match an active location.", &L::failureLocationdoesnotmatchanactivelocation},
      {u"Negative stock quantities are disabled in inventory settings.",
       &L::failureNegativestockquantitiesaredisabledininventorysettings},
      {u"Quantity is zero.", &L::failureQuantityiszero},
      {u"Quantity must be a valid number.", &L::failureQuantitymustbeavalidnumber},
      {u"Quantity must be non-zero.", &L::failureQuantitymustbenonzero},
      {u"Received quantity must be a valid number.", &L::failureReceivedquantitymustbeavalidnumber},
      {u"Rows with the same order number must use the same customer.",
       &L::failureRowswiththesameordernumbermustusethesamecustomer},
      {u"Rows with the same order number must use the same supplier.",
       &L::failureRowswiththesameordernumbermustusethesamesupplier},
      {u"SKU is required.", &L::failureSKUisrequired},
      {u"Status must be draft, open, fulfilled, or cancelled.",
       &L::failureStatusmustbedraftopenfulfilledorcancelled},
      {u"Status must be draft, sent, partial, received, or cancelled.",
       &L::failureStatusmustbedraftsentpartialreceivedorcancelled},
      {u"Supplier is required.", &L::failureSupplierisrequired},
      {u"Supplier name is required.", &L::failureSuppliernameisrequired},
      {u"That sale is not in this workspace.", &L::thatSaleIsNotInThisWorkspace},
      {u"No receipt printer is set up.", &L::failureNoreceiptprinterissetup},
      {u"Nothing to refund.", &L::failureNothingtorefund},
      {u"None of those lines can come back.", &L::failureNoneofthoselinescancomeback},
      {u"Choose the original payment that is being refunded.",
       &L::failureChoosetheoriginalpaymentthatisbeingrefunded},
      {u"Sign in to view receipt evidence.", &L::failureSignintoviewreceiptevidence},
      {u"Updates are unavailable in this build.", &L::outputUpdatesareunavailableinthisbuild},
      {u"Check the signed stable channel for a newer desktop version.",
       &L::outputCheckthesignedstablechannelforanewerdesktopversion},
      {u"Checking the signed stable channel\u2026", &L::outputCheckingthesignedstablechannel},
      {u"Tovra is up to date.", &L::outputAppIsCurrent},
      {u"Installing the verified update and restarting\u2026",
       &L::outputInstallingtheverifiedupdateandrestarting},
      {u"The update check failed.", &L::outputTheupdatecheckfailed},
      {u"The download stopped. It will carry on from where it stopped when the connection is back.",
       &L::updatePromptPausedPlain},
      {u"This update could not be installed here. Download Tovra from the website instead.",
       &L::updateNeedsWebsite},
      {u"The last update did not start, so Tovra went back to the version you had. Download the new "
       u"version from the website instead.",
       &L::updateRolledBack},
      {u"Checking the signed stable update feed", &L::outputCheckingthesignedstableupdatefeed},
      {u"Tovra is up to date", &L::outputTovraisuptodate},
      {u"Signed update feed check failed", &L::outputSignedupdatefeedcheckfailed},
      {u"Update download or verification failed", &L::outputUpdatedownloadorverificationfailed},
      {u"Preparing the verified update for installation",
       &L::outputPreparingtheverifiedupdateforinstallation},
      {u"Workspace services stopped; handing off to the installer",
       &L::outputWorkspaceservicesstoppedhandingofftotheinstaller},
      {u"Native install or restart hand-off failed", &L::outputNativeinstallorrestarthandofffailed},
      {u"The secure installer download opened in your browser.",
       &L::outputThesecureinstallerdownloadopenedinyourbrowser},
      {u"Hosting this workspace", &L::outputHostingthisworkspace},
      {u"No devices paired yet", &L::outputNodevicespairedyet},
      {u"no network address", &L::outputnonetworkaddress},
      {u"Stop hosting", &L::outputStophosting},
      {u"A fresh mutation ID is required.", &L::failureAFreshMutationIdIsRequired},
      {u"A fresh record ID is required.", &L::failureAFreshRecordIdIsRequired},
      {u"Accepted document history forks", &L::failureAcceptedDocumentHistoryForks},
      {u"Account or credential is invalid.", &L::failureAccountOrCredentialIsInvalid},
      {u"Add a payment before charging.", &L::failureAddAPaymentBeforeCharging},
      {u"An accepted expense receipt cannot be replaced.",
       &L::failureAnAcceptedExpenseReceiptCannotBeReplaced},
      {u"An accepted expense record cannot be replaced.", &L::failureAnAcceptedExpenseRecordCannotBeReplaced},
      {u"An upload is already in progress.", &L::failureAnUploadIsAlreadyInProgress},
      {u"Archive acknowledgement lacks history evidence",
       &L::failureArchiveAcknowledgementLacksHistoryEvidence},
      {u"Archive control ID mismatch", &L::failureArchiveControlIdMismatch},
      {u"Authenticated actor, device and request identity are required.",
       &L::failureAuthenticatedActorDeviceAndRequestIdentityAreRequired},
      {u"Business settings are unavailable.", &L::failureBusinessSettingsAreUnavailable},
      {u"Business settings are unreadable.", &L::failureBusinessSettingsAreUnreadable},
      {u"Business settings unavailable.", &L::failureBusinessSettingsUnavailable},
      {u"Causal LAN company mismatch", &L::failureCausalLanCompanyMismatch},
      {u"Causal LAN record identity or operation mismatch",
       &L::failureCausalLanRecordIdentityOrOperationMismatch},
      {u"Causal command ID mismatch", &L::failureCausalCommandIdMismatch},
      {u"Causal command no longer queued", &L::failureCausalCommandNoLongerQueued},
      {u"Causal view scope or version mismatch", &L::failureCausalViewScopeOrVersionMismatch},
      {u"Choose a PDF, PNG or JPEG receipt.", &L::failureChooseAPdfPngOrJpegReceipt},
      {u"Choose an active category and location.", &L::failureChooseAnActiveCategoryAndLocation},
      {u"Choose an active expense category.", &L::failureChooseAnActiveExpenseCategory},
      {u"Cloud sync is not configured", &L::failureCloudSyncIsNotConfigured},
      {u"Conversion command ID mismatch", &L::failureConversionCommandIdMismatch},
      {u"Document command ID mismatch", &L::failureDocumentCommandIdMismatch},
      {u"Document history cycle", &L::failureDocumentHistoryCycle},
      {u"Duplicate document event", &L::failureDuplicateDocumentEvent},
      {u"Enter a positive amount with at most two decimal places.",
       &L::failureEnterAPositiveAmountWithAtMostTwoDecimal},
      {u"Enter a valid expense date.", &L::failureEnterAValidExpenseDate},
      {u"Enter a valid payment date.", &L::failureEnterAValidPaymentDate},
      {u"Evidence identity already exists.", &L::failureEvidenceIdentityAlreadyExists},
      {u"Expense action changes unrelated fields.", &L::failureExpenseActionChangesUnrelatedFields},
      {u"Expense actions must be applied in order.", &L::failureExpenseActionsMustBeAppliedInOrder},
      {u"Expense category belongs to another business.", &L::failureExpenseCategoryBelongsToAnotherBusiness},
      {u"Expense payment does not match its expense.", &L::failureExpensePaymentDoesNotMatchItsExpense},
      {u"Expense payout does not match its payment.", &L::failureExpensePayoutDoesNotMatchItsPayment},
      {u"Expense receipt belongs to another business.", &L::failureExpenseReceiptBelongsToAnotherBusiness},
      {u"Expense receipt identity does not match its records.",
       &L::failureExpenseReceiptIdentityDoesNotMatchItsRecords},
      {u"Expense transaction crosses business boundaries.",
       &L::failureExpenseTransactionCrossesBusinessBoundaries},
      {u"Incomplete cloud event proof", &L::failureIncompleteCloudEventProof},
      {u"Invalid archive control", &L::failureInvalidArchiveControl},
      {u"Invalid business row", &L::failureInvalidBusinessRow},
      {u"Invalid causal command", &L::failureInvalidCausalCommand},
      {u"Invalid causal parents", &L::failureInvalidCausalParents},
      {u"Invalid conversion command", &L::failureInvalidConversionCommand},
      {u"Invalid document command", &L::failureInvalidDocumentCommand},
      {u"Invalid expense action identity.", &L::failureInvalidExpenseActionIdentity},
      {u"Invalid expense payment.", &L::failureInvalidExpensePayment},
      {u"Invalid expense receipt.", &L::failureInvalidExpenseReceipt},
      {u"Invalid expense request.", &L::failureInvalidExpenseRequest},
      {u"Invalid receipt file.", &L::failureInvalidReceiptFile},
      {u"Invalid receipt identity.", &L::failureInvalidReceiptIdentity},
      {u"Invalid receipt request.", &L::failureInvalidReceiptRequest},
      {u"Invalid review command", &L::failureInvalidReviewCommand},
      {u"Invalid settings.", &L::failureInvalidSettings},
      {u"LAN command identity was reused", &L::failureLanCommandIdentityWasReused},
      {u"LAN settings belong to another workspace", &L::failureLanSettingsBelongToAnotherWorkspace},
      {u"Later payments must use an external payment account.",
       &L::failureLaterPaymentsMustUseAnExternalPaymentAccount},
      {u"Missing causal ID", &L::failureMissingCausalId},
      {u"Missing causal LAN metadata", &L::failureMissingCausalLanMetadata},
      {u"Missing causal LAN payload", &L::failureMissingCausalLanPayload},
      {u"Missing causal field", &L::failureMissingCausalField},
      {u"Missing causal operations", &L::failureMissingCausalOperations},
      {u"Missing cloud event proof", &L::failureMissingCloudEventProof},
      {u"Missing conversion authority", &L::failureMissingConversionAuthority},
      {u"Missing conversion history", &L::failureMissingConversionHistory},
      {u"Missing edit row", &L::failureMissingEditRow},
      {u"Missing expense category.", &L::failureMissingExpenseCategory},
      {u"Missing expense payment.", &L::failureMissingExpensePayment},
      {u"Missing expense payout.", &L::failureMissingExpensePayout},
      {u"Missing expense.", &L::failureMissingExpense},
      {u"Missing original", &L::failureMissingOriginal},
      {u"Missing payment.", &L::failureMissingPayment},
      {u"Missing previous expense.", &L::failureMissingPreviousExpense},
      {u"Missing receipt metadata.", &L::failureMissingReceiptMetadata},
      {u"Missing review history", &L::failureMissingReviewHistory},
      {u"Missing sale ID", &L::failureMissingSaleId},
      {u"Only cash can be tendered above the sale total.", &L::failureOnlyCashCanBeTenderedAboveTheSaleTotal},
      {u"Payment cannot exceed the expense amount.", &L::failurePaymentCannotExceedTheExpenseAmount},
      {u"Payment does not match its request.", &L::failurePaymentDoesNotMatchItsRequest},
      {u"Payment exceeds the balance or reuses a payment identity.",
       &L::failurePaymentExceedsTheBalanceOrReusesAPaymentIdentity},
      {u"Payment exceeds the outstanding amount.", &L::failurePaymentExceedsTheOutstandingAmount},
      {u"Pending product field edits cannot be rerouted. Finish syncing them before moving this workspace.",
       &L::failurePendingProductFieldEditsCannotBeReroutedFinishSyncing},
      {u"Product ID missing", &L::failureProductIdMissing},
      {u"Product changes must be an object", &L::failureProductChangesMustBeAnObject},
      {u"Product edit view does not match this product", &L::failureProductEditViewDoesNotMatchThisProduct},
      {u"Product view has no causal heads", &L::failureProductViewHasNoCausalHeads},
      {u"Queue inspection belongs to another cloud device",
       &L::failureQueueInspectionBelongsToAnotherCloudDevice},
      {u"Receipt bytes are unavailable.", &L::failureReceiptBytesAreUnavailable},
      {u"Receipt content does not match its metadata.", &L::failureReceiptContentDoesNotMatchItsMetadata},
      {u"Receipt does not belong to this expense.", &L::failureReceiptDoesNotBelongToThisExpense},
      {u"Receipt files must be 1 MiB or smaller.", &L::failureReceiptFilesMustBe1MibOrSmaller},
      {u"Receipt integrity check failed.", &L::failureReceiptIntegrityCheckFailed},
      {u"Receipt request identity was already used.", &L::failureReceiptRequestIdentityWasAlreadyUsed},
      {u"Record ID missing", &L::failureRecordIdMissing},
      {u"Replicated product ID missing", &L::failureReplicatedProductIdMissing},
      {u"Restore belongs to another company.", &L::failureRestoreBelongsToAnotherCompany},
      {u"Restore requires a retired source and a fresh record ID.",
       &L::failureRestoreRequiresARetiredSourceAndAFreshRecord},
      {u"Restore requires a retired source and a fresh target",
       &L::failureRestoreRequiresARetiredSourceAndAFreshTarget},
      {u"Restore source missing", &L::failureRestoreSourceMissing},
      {u"Restored identity must start with fresh baseline ancestry",
       &L::failureRestoredIdentityMustStartWithFreshBaselineAncestry},
      {u"Reversal cannot change cash history.", &L::failureReversalCannotChangeCashHistory},
      {u"Review command ID mismatch", &L::failureReviewCommandIdMismatch},
      {u"SYNC_DOCUMENT_RESOLUTION_REQUIRED: reopen the document edit form",
       &L::failureSyncDocumentResolutionRequiredReopenTheDocumentEditForm},
      {u"Sync interrupted for reconnect.", &L::failureSyncInterruptedForReconnect},
      {u"Sync upload returned an invalid response.", &L::failureSyncUploadReturnedAnInvalidResponse},
      {u"Tendered amount is less than the sale total.", &L::failureTenderedAmountIsLessThanTheSaleTotal},
      {u"That payment method is disabled in POS settings.",
       &L::failureThatPaymentMethodIsDisabledInPosSettings},
      {u"The accepted expense receipt is unreadable.", &L::failureTheAcceptedExpenseReceiptIsUnreadable},
      {u"The original command predates conversion protocol support; it was not applied or rewritten.",
       &L::failureTheOriginalCommandPredatesConversionProtocolSupportItWas},
      {u"The original command predates review protocol support; it was not applied or rewritten.",
       &L::failureTheOriginalCommandPredatesReviewProtocolSupportItWas},
      {u"The queue changed during inspection. Refresh to inspect the current originals.",
       &L::failureTheQueueChangedDuringInspectionRefreshToInspectThe},
      {u"The restore target ID is already used.", &L::failureTheRestoreTargetIdIsAlreadyUsed},
      {u"The selected record is unavailable in this business.",
       &L::failureTheSelectedRecordIsUnavailableInThisBusiness},
      {u"This expense changed. Refresh it before continuing.",
       &L::failureThisExpenseChangedRefreshItBeforeContinuing},
      {u"This expense has already been reversed.", &L::failureThisExpenseHasAlreadyBeenReversed},
      {u"This hub does not support causal product edits", &L::failureThisHubDoesNotSupportCausalProductEdits},
      {u"This hub is read-only", &L::failureThisHubIsReadOnly},
      {u"This local account is temporarily locked.", &L::failureThisLocalAccountIsTemporarilyLocked},
      {u"This outbox has been stopped.", &L::failureThisOutboxHasBeenStopped},
      {u"This payment source is not available.", &L::failureThisPaymentSourceIsNotAvailable},
      {u"This record type cannot be restored.", &L::failureThisRecordTypeCannotBeRestored},
      {u"This request already has an accepted receipt.", &L::failureThisRequestAlreadyHasAnAcceptedReceipt},
      {u"This request identity has already been used for a different expense.",
       &L::failureThisRequestIdentityHasAlreadyBeenUsedForA},
      {u"This request was already used for a different action.",
       &L::failureThisRequestWasAlreadyUsedForADifferentAction},
      {u"This server does not support editing enrolled fields. Your edit has not been saved.",
       &L::failureThisServerDoesNotSupportEditingEnrolledFieldsYour},
      {u"This server does not support editing these fields. Your edit has not been saved.",
       &L::failureThisServerDoesNotSupportEditingTheseFieldsYour},
      {u"This server does not support pending field edits. The original changes remain queued.",
       &L::failureThisServerDoesNotSupportPendingFieldEditsThe},
      {u"This till does not have enough expected cash.", &L::failureThisTillDoesNotHaveEnoughExpectedCash},
      {u"This user is inactive.", &L::failureThisUserIsInactive},
      {u"Till payments must use cash.", &L::failureTillPaymentsMustUseCash},
      {u"Unknown expense action.", &L::failureUnknownExpenseAction},
      {u"Unknown expense source.", &L::failureUnknownExpenseSource},
      {u"Unreadable expense receipt.", &L::failureUnreadableExpenseReceipt},
      {u"Unreadable receipt acknowledgement.", &L::failureUnreadableReceiptAcknowledgement},
      {u"Unsupported causal LAN table", &L::failureUnsupportedCausalLanTable},
      {u"Unsupported causal LAN version", &L::failureUnsupportedCausalLanVersion},
      {u"Unsupported causal field for version", &L::failureUnsupportedCausalFieldForVersion},
      {u"Unsupported expense receipt version.", &L::failureUnsupportedExpenseReceiptVersion},
      {u"Unsupported product field intent", &L::failureUnsupportedProductFieldIntent},
      {u"Update and connect the hub to the server before recording expenses.",
       &L::failureUpdateAndConnectTheHubToTheServerBefore},
      {u"Use a simple receipt file name.", &L::failureUseASimpleReceiptFileName},
      {u"Use the business currency for this expense.", &L::failureUseTheBusinessCurrencyForThisExpense},
      {u"Use your open shift on this till and location.", &L::failureUseYourOpenShiftOnThisTillAndLocation},
      {u"You cannot attach evidence to this expense.", &L::failureYouCannotAttachEvidenceToThisExpense},
      {u"You cannot view this expense receipt.", &L::failureYouCannotViewThisExpenseReceipt},
      {u"You do not have access to record expense payments.",
       &L::failureYouDoNotHaveAccessToRecordExpensePayments},
      {u"You do not have access to record expenses here.", &L::failureYouDoNotHaveAccessToRecordExpensesHere},
      {u"You do not have permission for this expense action.",
       &L::failureYouDoNotHavePermissionForThisExpenseAction},
      {u"a dataset must be a JSON object", &L::failureADatasetMustBeAJsonObject},
      {u"a document header must carry its id", &L::failureADocumentHeaderMustCarryItsId},
      {u"a hub connection needs both an address and a pairing token",
       &L::failureAHubConnectionNeedsBothAnAddressAndA},
      {u"a row must be a JSON object", &L::failureARowMustBeAJsonObject},
      {u"current settings must be an object", &L::failureCurrentSettingsMustBeAnObject},
      {u"each tender needs an amount and a method", &L::failureEachTenderNeedsAnAmountAndAMethod},
      {u"invalid P-256 private key", &L::failureInvalidP256PrivateKey},
      {u"invalid base64url value", &L::failureInvalidBase64UrlValue},
      {u"pending mutation count does not fit in memory", &L::failurePendingMutationCountDoesNotFitInMemory},
      {u"rows must be a JSON array", &L::failureRowsMustBeAJsonArray},
      {u"settings patch must be an object", &L::failureSettingsPatchMustBeAnObject},
      {u"this workspace does not say which company it is on, so there is nothing to move it from",
       &L::failureThisWorkspaceDoesNotSayWhichCompanyItIs},
  };
  return kTable;
}

// A shape of failure text: fixed words around captured parts. A part marked
// mapped is itself passed through the whole mapping before it is shown.
struct ShapeRule {
  QRegularExpression pattern;
  std::vector<bool> mapped;
  std::function<QString(const TovraLocalizations&, const QStringList&)> message;
};

// Builds the pattern of a shape: literal text with {1}, {2} (any text, as
// short as the rest allows) or {1:digits}; the shape covers the whole text,
// up to its very end. A prefix rule is a shape ending in a captured part.
QRegularExpression shapePattern(const QString& shape) {
  static const QRegularExpression kPart(QStringLiteral(R"(\{\d(:digits)?\})"));
  QString pattern = QStringLiteral(R"(\A)");
  qsizetype at = 0;
  for (auto it = kPart.globalMatch(shape); it.hasNext();) {
    const auto match = it.next();
    pattern += QRegularExpression::escape(shape.mid(at, match.capturedStart() - at));
    pattern += match.captured(1).isEmpty() ? QStringLiteral("(.*?)") : QStringLiteral("([0-9]+)");
    at = match.capturedEnd();
  }
  pattern += QRegularExpression::escape(shape.mid(at)) + QStringLiteral(R"(\z)");
  QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
  re.optimize();
  return re;
}

using Message1 = QString (TovraLocalizations::*)(const QString&) const;
using Message2 = QString (TovraLocalizations::*)(const QString&, const QString&) const;

ShapeRule rule(const char16_t* shape, std::vector<bool> mapped, Message1 method) {
  return {
      shapePattern(QString::fromUtf16(shape)), std::move(mapped),
      [method](const TovraLocalizations& c, const QStringList& parts) { return (c.*method)(parts.at(0)); }};
}

ShapeRule rule(const char16_t* shape, std::vector<bool> mapped, Message2 method) {
  return {shapePattern(QString::fromUtf16(shape)), std::move(mapped),
          [method](const TovraLocalizations& c, const QStringList& parts) {
            return (c.*method)(parts.at(0), parts.at(1));
          }};
}

// In order: the first rule that fits decides, so the narrower shapes come
// before the general ones they overlap.
const std::vector<ShapeRule>& shapeRules() {
  using L = TovraLocalizations;
  static const std::vector<ShapeRule> kRules = {
      rule(u"Tovra Cloud did not answer within {1} seconds.", {false},
           &L::failureTovraCloudDidNotAnswerWithinSeconds),
      rule(u"could not create the backup folder {1}: {2}", {false, true},
           &L::failureCouldNotCreateTheBackupFolder),
      rule(u"could not delete {1}: {2}", {false, true}, &L::failureCouldNotDelete),
      rule(u"could not make {1}: {2}", {false, true}, &L::failureCouldNotMake),
      rule(u"could not read the backup folder {1}: {2}", {false, true},
           &L::failureCouldNotReadTheBackupFolder),
      rule(u"could not read the backup folder: {1}", {true}, &L::failureCouldNotReadTheBackupFolder2),
      rule(u"could not read the backup {1}: {2}", {false, true}, &L::failureCouldNotReadTheBackup),
      rule(u"could not read {1} for the backup: {2}", {false, true}, &L::failureCouldNotReadForTheBackup),
      rule(u"could not read {1}: {2}", {false, true}, &L::failureCouldNotRead),
      rule(u"could not write the backup to {1}: {2}", {false, true}, &L::failureCouldNotWriteTheBackupTo),
      rule(u"could not write {1}: {2}", {false, true}, &L::failureCouldNotWrite),
      rule(u"transaction {1} is not the one open on workspace {2}", {false, false},
           &L::failureTransactionIsNotTheOneOpenOnWorkspace),
      rule(u"unknown import field: {1}.{2}", {false, false}, &L::failureUnknownImportField),
      rule(u"unknown import target: {1}", {false}, &L::failureUnknownImportTarget),
      rule(u"workspace {1} has no transaction open", {false}, &L::failureWorkspaceHasNoTransactionOpen),
      rule(u"workspace {1} is not hosting", {false}, &L::failureWorkspaceIsNotHosting),
      rule(u"workspace {1} is not open", {false}, &L::failureWorkspaceIsNotOpen),
      rule(u"{1} is not valid JSON: {2}", {false, true}, &L::failureIsNotValidJson),
      rule(u"{1} is not a Tovra backup (.xkz), so it was left alone", {false},
           &L::failureIsNotATovraBackupXkzSoItWas),
      rule(u"{1} is not a file", {false}, &L::failureIsNotAFile),
      rule(u"{1} is not an attachments index (expected an object keyed by document id)", {false},
           &L::failureIsNotAnAttachmentsIndexExpectedAnObjectKeyed),
      rule(u"Owner recovery failed: {1}", {true}, &L::authRecoveryFailed),
      rule(u"Could not reset this app: {1}", {true}, &L::authResetFailed),
      rule(u"Password must be at least {1:digits} characters.", {false}, &L::authPasswordLength),
      rule(u"PIN must be exactly {1:digits} digits.", {false}, &L::authPinLength),
      rule(u"Could not reach Tovra Cloud: {1}", {true}, &L::authCloudUnreachable),
  };
  return kRules;
}

// Each prefix goes at most once, and only when it stands at the front at
// its turn.
QString stripPrefixes(QString text) {
  static const std::array<QString, 3> kPrefixes = {
      QStringLiteral("Exception: "), QStringLiteral("Bad state: "),
      QString::fromLatin1(kBridgeErrorTypeName) + QStringLiteral(": ")};
  for (const QString& prefix : kPrefixes) {
    if (text.startsWith(prefix)) text.remove(0, prefix.size());
  }
  return text;
}

}  // namespace

QString failureMessage(const TovraLocalizations& catalogue, const QString& error) {
  const QString working = stripPrefixes(error);
  if (const ui::LabelRow* row = exactTable().find(working)) return (catalogue.*(row->text))();
  for (const ShapeRule& shape : shapeRules()) {
    const auto match = shape.pattern.match(working);
    if (!match.hasMatch()) continue;
    QStringList parts;
    for (std::size_t i = 0; i < shape.mapped.size(); ++i) {
      const QString part = match.captured(static_cast<int>(i) + 1);
      parts.append(shape.mapped[i] ? failureMessage(catalogue, part) : part);
    }
    return shape.message(catalogue, parts);
  }
  return error;
}

QString failureMessage(const TovraLocalizations& catalogue, const std::optional<QString>& error) {
  return error ? failureMessage(catalogue, *error) : QString();
}

QString failureMessage(const TovraLocalizations& catalogue, const char* error) {
  return failureMessage(catalogue, QString::fromUtf8(error));
}

QString failureMessage(const TovraLocalizations& catalogue, const std::exception& error) {
  return failureMessage(catalogue, QString::fromUtf8(error.what()));
}

QString failureMessage(const TovraLocalizations& catalogue, const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return failureMessage(catalogue, e);
  } catch (...) {
    return catalogue.failureUnknown();
  }
}

std::function<QString(const QString&)> failureMessageFunction(
    std::shared_ptr<const TovraLocalizations> catalogue) {
  return
      [catalogue = std::move(catalogue)](const QString& error) { return failureMessage(*catalogue, error); };
}

}  // namespace tovra::app::shell
